// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Number parsing against QLocale's own reading, per locale, and against std::from_chars on the
// same digits: the free functions (under the default locale, some beside the default QLocale
// built alone, their floor) and a NumberReader of the locale (against a QLocale held the same
// way); then many threads reading at once.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

struct Case
{
    const char *name; // with the locale: "Grouped_de_DE"
    const char *locale;
    const char16_t *text;
    const char *digits; // the same number for std::from_chars, the practical limit; or null
    bool floor = false; // measured beside the default QLocale built alone
};

// Texts that every reading takes, whole numbers: plain and grouped in the locale's notation
// (taken directly), then texts left to QLocale (rejected, Indian groups).
constexpr std::array<Case, 7> kWholeCases{ {
    { "Plain_en_US", "en_US", u"1234567", "1234567", true },
    { "Grouped_en_US", "en_US", u"1,234,567", "1234567" },
    { "Grouped_de_DE", "de_DE", u"1.234.567", "1234567" },
    { "Grouped_fr_FR", "fr_FR", u"1\u202f234\u202f567", "1234567" },
    { "Grouped_ar_EG", "ar_EG", u"\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667",
      "1234567" },
    { "Rejected_en_US", "en_US", u"12x34567", "12x34567" },
    { "Indian_hi_IN", "hi_IN", u"12,34,567", nullptr },
} };

// Decimal numbers, read as double: taken directly, then left to QLocale (an exponent, more
// digits than a double holds exactly).
constexpr std::array<Case, 7> kDecimalCases{ {
    { "Decimal_en_US", "en_US", u"-12.75", "-12.75", true },
    { "Decimal_de_DE", "de_DE", u"3,5", "3.5" },
    { "GroupedDecimal_de_DE", "de_DE", u"1.234,5", "1234.5" },
    { "GroupedDecimal_fr_FR", "fr_FR", u"1\u202f234,5", "1234.5" },
    { "Decimal_ar_EG", "ar_EG", u"\u0661\u0662\u066b\u0667\u0665", "12.75" },
    { "Exponent_en_US", "en_US", u"1.5e3", "1.5e3" },
    { "LongDecimal_en_US", "en_US", u"3.14159265358979323", "3.14159265358979323" },
} };

template<typename T> T readMarrow(const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, int>)
        return Marrow::I18nToInt(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return Marrow::I18nToLongLong(text, ok);
    else
        return Marrow::I18nToDouble(text, ok);
}

template<typename T> T readQLocale(const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, int>)
        return QLocale().toInt(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return QLocale().toLongLong(text, ok);
    else
        return QLocale().toDouble(text, ok);
}

// The practical limit: the same digits in ASCII, read by the standard library from a buffer
// made before the loop.
template<typename T> void parseFromChars(benchmark::State &state, const Case &c)
{
    const std::string digits = c.digits;
    const char *const begin = digits.data();
    const char *const end = begin + digits.size();
    for (auto _ : state) {
        T value{};
        const auto result = std::from_chars(begin, end, value);
        bool ok = result.ec == std::errc() && result.ptr == end;
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(ok);
    }
}

template<typename T, T (*read)(const QString &, bool *)>
void parse(benchmark::State &state, const Case &c)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    const QString text = QString::fromUtf16(c.text);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(read(text, &ok));
        benchmark::DoNotOptimize(ok);
    }
    QLocale::setDefault(QLocale::c());
}

// One reader, or one QLocale, of the case's locale made before the loop.
template<typename T, typename Reader>
T readWith(const Reader &reader, const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, int>)
        return reader.toInt(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return reader.toLongLong(text, ok);
    else
        return reader.toDouble(text, ok);
}

template<typename T, typename Reader> void parseWith(benchmark::State &state, const Case &c)
{
    const Reader reader(QLocale(QString::fromLatin1(c.locale)));
    const QString text = QString::fromUtf16(c.text);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(readWith<T>(reader, text, &ok));
        benchmark::DoNotOptimize(ok);
    }
}

// The floor of every reading in the default locale: the default QLocale that each call builds,
// and nothing else (its constructor takes Qt's process-wide lock and moves a shared count).
int buildDefaultLocale(const QString &, bool *)
{
    const QLocale locale;
    benchmark::DoNotOptimize(&locale);
    return 0;
}

template<typename T> void registerCase(const char *function, const Case &c)
{
    const std::string pair = std::string(function) + c.name;
    benchmark::RegisterBenchmark((pair + ":Marrow").c_str(), parse<T, readMarrow<T>>, c);
    benchmark::RegisterBenchmark((pair + ":QLocale").c_str(), parse<T, readQLocale<T>>, c);
    if (c.floor)
        benchmark::RegisterBenchmark((pair + ":DefaultLocale").c_str(),
                                     parse<int, buildDefaultLocale>, c);
    const std::string reader = "Reader" + pair;
    benchmark::RegisterBenchmark((reader + ":Marrow").c_str(), parseWith<T, Marrow::NumberReader>,
                                 c);
    benchmark::RegisterBenchmark((reader + ":QLocale").c_str(), parseWith<T, QLocale>, c);
    if (c.digits) {
        benchmark::RegisterBenchmark((pair + ":FromChars").c_str(), parseFromChars<T>, c);
        benchmark::RegisterBenchmark((reader + ":FromChars").c_str(), parseFromChars<T>, c);
    }
}

// The CPUs this process may run on, and how many.
#if defined(__linux__)
cpu_set_t processCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}
#endif

int usableCpus()
{
#if defined(__linux__)
    const cpu_set_t set = processCpus();
    if (const int count = CPU_COUNT(&set); count > 0)
        return count;
#endif
    return int(std::thread::hardware_concurrency());
}

// The CPUs of a shared virtual machine are not equal: for seconds at a time one of them may run
// a thread twice as fast as the others. So the one thread that the eight are measured against
// tours the process's CPUs, a share of time on each, and its time is that of all the CPUs the
// eight threads share, not of the one it happened to get. Each run starts its tour one CPU
// further on. Elsewhere (Windows) the thread stays where it is.
class CpuTour
{
public:
    explicit CpuTour(bool moving)
    {
#if defined(__linux__)
        m_all = processCpus();
        m_moving = moving && CPU_COUNT(&m_all) > 0;
        if (m_moving) {
            static int start = 0;
            for (int skip = start++ % CPU_COUNT(&m_all); skip >= 0; --skip)
                m_cpu = nextCpu();
            moveTo(m_cpu);
        }
#else
        (void)moving;
#endif
    }
    CpuTour(const CpuTour &) = delete;
    CpuTour &operator=(const CpuTour &) = delete;
    ~CpuTour()
    {
#if defined(__linux__)
        // The benchmark's own thread: the threads of later runs start on its CPUs.
        if (m_moving)
            sched_setaffinity(0, sizeof m_all, &m_all);
#endif
    }
    // After each batch of readings: on to the next CPU once this one has had its time, long
    // enough that a move, and waking the idle CPU it lands on, is a small part of it.
    void afterBatch()
    {
#if defined(__linux__)
        if (!m_moving)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_since < std::chrono::milliseconds(50))
            return;
        m_since = now;
        m_cpu = nextCpu();
        moveTo(m_cpu);
#endif
    }

private:
#if defined(__linux__)
    int nextCpu() const
    {
        int cpu = m_cpu;
        do
            cpu = (cpu + 1) % CPU_SETSIZE;
        while (!CPU_ISSET(cpu, &m_all));
        return cpu;
    }
    void moveTo(int cpu)
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        m_since = std::chrono::steady_clock::now();
    }

    cpu_set_t m_all;
    bool m_moving = false;
    int m_cpu = -1;
    std::chrono::steady_clock::time_point m_since;
#endif
};

// Many threads reading "1.234.567" in de_DE at once, each its own loop: with one reader shared
// by all or one per thread, with the free functions, with QLocale() built at each call as they
// must, and std::from_chars on the digits for the machine's own scaling. Each is run
// with 1 and 8 threads; the throughput ratio is 8 times the time of one thread's iteration over
// that of eight. Skipped where the process has fewer than 8 CPUs.
constexpr int kThreads = 8;
constexpr benchmark::IterationCount kBatch = 4096;
const QString kThreadText = QStringLiteral("1.234.567");

template<typename Read> void readInThreads(benchmark::State &state, Read read)
{
    if (usableCpus() < kThreads) {
        state.SkipWithError("fewer than 8 CPUs: run it unpinned, or pinned to 8 or more");
        return;
    }
    CpuTour tour(state.threads() == 1);
    while (state.KeepRunningBatch(kBatch)) {
        for (benchmark::IterationCount i = 0; i < kBatch; ++i) {
            bool ok = false;
            benchmark::DoNotOptimize(read(kThreadText, &ok));
            benchmark::DoNotOptimize(ok);
        }
        tour.afterBatch();
    }
}

const Marrow::NumberReader &sharedReader()
{
    static const Marrow::NumberReader reader(QLocale(QStringLiteral("de_DE")));
    return reader;
}

void registerThreads(const char *variant, void (*function)(benchmark::State &))
{
    benchmark::RegisterBenchmark((std::string("ReadInThreads_de_DE:") + variant).c_str(), function)
        ->Setup(
            [](const benchmark::State &) { QLocale::setDefault(QLocale(QStringLiteral("de_DE"))); })
        ->Teardown([](const benchmark::State &) { QLocale::setDefault(QLocale::c()); })
        ->Threads(1)
        ->Threads(kThreads)
        ->UseRealTime();
}

const bool kRegistered = [] {
    for (const Case &c : kWholeCases) {
        registerCase<int>("ToInt", c);
        registerCase<long long>("ToLongLong", c);
        registerCase<double>("ToDouble", c);
    }
    for (const Case &c : kDecimalCases)
        registerCase<double>("ToDouble", c);
    sharedReader();
    registerThreads("Reader", [](benchmark::State &state) {
        readInThreads(state,
                      [](const QString &text, bool *ok) { return sharedReader().toInt(text, ok); });
    });
    registerThreads("Free", [](benchmark::State &state) {
        readInThreads(state,
                      [](const QString &text, bool *ok) { return Marrow::I18nToInt(text, ok); });
    });
    // What the machine itself gives: std::from_chars on the same digits shares nothing at all.
    registerThreads("FromChars", [](benchmark::State &state) {
        std::string_view digits = "1234567";
        readInThreads(state, [&digits](const QString &, bool *ok) {
            benchmark::DoNotOptimize(digits);
            int value = 0;
            const auto result
                = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            *ok = result.ec == std::errc();
            return value;
        });
    });
    // A reader of each thread's own, beside the shared one.
    registerThreads("OwnReader", [](benchmark::State &state) {
        const Marrow::NumberReader reader(QLocale(QStringLiteral("de_DE")));
        readInThreads(state,
                      [&reader](const QString &text, bool *ok) { return reader.toInt(text, ok); });
    });
    registerThreads("QLocale", [](benchmark::State &state) {
        readInThreads(state,
                      [](const QString &text, bool *ok) { return QLocale().toInt(text, ok); });
    });
    return true;
}();

} // namespace

// Number parsing against QLocale's own reading and against std::from_chars on the same text.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>

namespace {

struct Case
{
    const char *name;
    const char *locale;
    const char16_t *text;
};

constexpr std::array<Case, 3> kCases{ {
    { "Plain", "en_US", u"1234567" },
    { "Grouped", "de_DE", u"1.234.567" },
    { "Rejected", "en_US", u"12x34567" },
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

// The practical limit: the UTF-16 text narrowed to bytes, then read by the standard library.
template<typename T> T readFromChars(const QString &text, bool *ok)
{
    std::array<char, 64> bytes;
    const qsizetype size = std::min<qsizetype>(text.size(), bytes.size());
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(text.at(i).unicode());
    T value{};
    const auto result = std::from_chars(bytes.data(), bytes.data() + size, value);
    *ok = result.ec == std::errc() && result.ptr == bytes.data() + size;
    return value;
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

template<typename T> void registerType(const char *function)
{
    for (const Case &c : kCases) {
        const std::string pair = std::string(function) + c.name;
        benchmark::RegisterBenchmark((pair + ":Marrow").c_str(), parse<T, readMarrow<T>>, c);
        benchmark::RegisterBenchmark((pair + ":QLocale").c_str(), parse<T, readQLocale<T>>, c);
        benchmark::RegisterBenchmark((pair + ":FromChars").c_str(), parse<T, readFromChars<T>>, c);
    }
}

const bool kRegistered = [] {
    registerType<int>("ToInt");
    registerType<long long>("ToLongLong");
    registerType<double>("ToDouble");
    return true;
}();

} // namespace

// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Number reading where allocations fail and where threads end: every answer is QLocale's,
// nothing of the library's own is thrown, the process goes on, and nothing is left behind.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtTest/QtTest>

#include <support/AllocationCounter.h>
#include <support/CountingRequired.h>
#include <support/DefaultLocale.h>

#include <optional>
#include <thread>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <pthread.h>
#endif

using MarrowTest::AllocationFailure;
using MarrowTest::Failing;

namespace {

// How a row reads: through the free functions (the thread's memo of the default locale), or
// through a reader made on the thread.
enum class Through { FreeFunction, Reader };

// What one reading gave. Plain values, so that keeping them allocates nothing.
struct Reading
{
    double value = 0;
    bool ok = false;
    bool thrown = false; // anything, std::bad_alloc or not
};

bool operator==(const Reading &a, const Reading &b)
{
    return a.value == b.value && a.ok == b.ok && a.thrown == b.thrown;
}

QString describe(const Reading &reading)
{
    return QStringLiteral("%1 (ok %2%3)")
        .arg(reading.value, 0, 'g', 17)
        .arg(reading.ok)
        .arg(reading.thrown ? QStringLiteral(", thrown") : QString());
}

char *toString(const Reading &reading)
{
    return QTest::toString(describe(reading));
}

Reading readWithQLocale(const QLocale &locale, const QString &text, bool real)
{
    Reading reading;
    reading.value = real ? locale.toDouble(text, &reading.ok) : locale.toInt(text, &reading.ok);
    return reading;
}

Reading readWithMarrow(const QString &text, bool real)
{
    Reading reading;
    try {
        reading.value
            = real ? Marrow::I18nToDouble(text, &reading.ok) : Marrow::I18nToInt(text, &reading.ok);
    } catch (...) {
        reading.thrown = true;
    }
    return reading;
}

Reading readWithReader(const Marrow::NumberReader &reader, const QString &text, bool real)
{
    Reading reading;
    try {
        reading.value = real ? reader.toDouble(text, &reading.ok) : reader.toInt(text, &reading.ok);
    } catch (...) {
        reading.thrown = true;
    }
    return reading;
}

// One first reading on a fresh thread, with the nth allocation of that thread failing.
struct FailingRun
{
    Reading reading;
    bool readerThrown = false; // the reader's construction threw std::bad_alloc
    bool happened = false;
};

FailingRun readFailing(long long nth, Through through, const QLocale &locale, const QString &text,
                       bool real)
{
    FailingRun run;
    std::thread([&] {
        const AllocationFailure failure(nth, Failing::Every);
        if (through == Through::FreeFunction) {
            run.reading = readWithMarrow(text, real);
        } else {
            std::optional<Marrow::NumberReader> reader;
            try {
                reader.emplace(locale);
            } catch (const std::bad_alloc &) {
                run.readerThrown = true;
            }
            if (reader)
                run.reading = readWithReader(*reader, text, real);
        }
        run.happened = failure.happened();
    }).join();
    return run;
}

// What a thread's exit reads, kept by the main thread's test.
struct ExitReadings
{
    Reading inThreadLocal; // from a thread_local object's destructor
    Reading afterCleanUp; // from a clean-up of the thread's end taken after the memo's
};

ExitReadings gExit;
QString gExitText;
bool gExitReal = false;

// MinGW runs the destructors of thread_local objects after it has freed the thread's
// thread-local storage: its builds have none.
#if !defined(__MINGW32__)
#define MARROW_THREAD_LOCAL_DESTRUCTORS

// A thread_local object whose destructor reads a number.
struct ReadsAtExit
{
    ~ReadsAtExit() { gExit.inThreadLocal = readWithMarrow(gExitText, gExitReal); }
};

// A thread_local ReadsAtExit built, and registered for the thread's end, at the call.
template<bool first> void readAtExit()
{
    thread_local ReadsAtExit reads;
    Q_UNUSED(reads);
}
#endif

void readAfterCleanUp(void *readings)
{
    static_cast<ExitReadings *>(readings)->afterCleanUp = readWithMarrow(gExitText, gExitReal);
}

// A clean-up at the thread's end, taken after the memo's, whose own is taken when the library is
// loaded (a key of the thread's specific data) or at the first reading (a fiber-local slot): the
// system calls them in that order.
#if defined(Q_OS_WIN)
DWORD gLastCleanUp = FLS_OUT_OF_INDEXES;

void WINAPI readAfterCleanUpAtEnd(void *readings)
{
    readAfterCleanUp(readings);
}

bool takeLastCleanUp()
{
    gLastCleanUp = FlsAlloc(&readAfterCleanUpAtEnd);
    return gLastCleanUp != FLS_OUT_OF_INDEXES;
}

bool cleanUpAtEnd(ExitReadings *readings)
{
    return FlsSetValue(gLastCleanUp, readings);
}
#else
pthread_key_t gLastCleanUp;

bool takeLastCleanUp()
{
    return pthread_key_create(&gLastCleanUp, &readAfterCleanUp) == 0;
}

bool cleanUpAtEnd(ExitReadings *readings)
{
    return pthread_setspecific(gLastCleanUp, readings) == 0;
}
#endif

} // namespace

Q_DECLARE_METATYPE(Through)

class tst_NumberPressure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstReadingWhereAllocationsFail_data();
    void firstReadingWhereAllocationsFail();
    void readingAtThreadExit_data();
    void readingAtThreadExit();
};

void tst_NumberPressure::initTestCase()
{
    Marrow::I18nToInt(QStringLiteral("1")); // the memo's clean-up taken first
    QVERIFY(takeLastCleanUp());
}

void tst_NumberPressure::firstReadingWhereAllocationsFail_data()
{
    QTest::addColumn<Through>("through");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("real");
    for (const char *name : { "en_US", "de_DE", "ar_EG" }) {
        const QLocale locale{ QLatin1String(name) };
        const QString integer = locale.toString(1234567);
        const QString real = locale.toString(1234.25, 'f', 2);
        for (const Through through : { Through::FreeFunction, Through::Reader }) {
            const char *const how = through == Through::FreeFunction ? "free" : "reader";
            QTest::addRow("%s %s int", name, how)
                << through << QString::fromLatin1(name) << integer << false;
            QTest::addRow("%s %s double", name, how)
                << through << QString::fromLatin1(name) << real << true;
        }
    }
}

// A thread's first reading with each of its allocations failing in turn, C functions and
// operator new alike, Qt's own included: QLocale's answer every time, nothing thrown (a reader's
// construction may throw std::bad_alloc for its own allocation alone, the first).
void tst_NumberPressure::firstReadingWhereAllocationsFail()
{
    QFETCH(Through, through);
    QFETCH(QString, localeName);
    QFETCH(QString, text);
    QFETCH(bool, real);
    MARROW_REQUIRE_COUNTING(AllocationFailure::available(Failing::Every),
                            "allocation failures cannot be injected in this build");
    MARROW_USE_LOCALE(localeName);
    const QLocale locale;
    const Reading expected = readWithQLocale(locale, text, real);
    QVERIFY(expected.ok);

    long long nth = 1;
    for (; nth < 10000; ++nth) {
        const FailingRun run = readFailing(nth, through, locale, text, real);
        if (run.readerThrown) {
            QVERIFY2(nth == 1, qPrintable(QStringLiteral("allocation %1").arg(nth)));
            continue;
        }
        QVERIFY2(run.reading == expected,
                 qPrintable(QStringLiteral("allocation %1 failing: %2, QLocale %3")
                                .arg(nth)
                                .arg(describe(run.reading), describe(expected))));
        if (!run.happened)
            break;
    }
    QVERIFY2(nth > 1, "no allocation failed");
    QVERIFY(nth < 10000);
}

void tst_NumberPressure::readingAtThreadExit_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("builtFirst"); // the thread_local object, before the first reading
    for (const char *name : { "de_DE", "ar_EG" }) {
        const QLocale locale{ QLatin1String(name) };
        for (const bool builtFirst : { true, false }) {
            const char *const when = builtFirst ? "built before" : "built after";
            QTest::addRow("%s int, %s the first reading", name, when)
                << QString::fromLatin1(name) << locale.toString(1234567) << false << builtFirst;
            QTest::addRow("%s double, %s the first reading", name, when)
                << QString::fromLatin1(name) << locale.toString(1234.25, 'f', 2) << true
                << builtFirst;
        }
    }
}

// Numbers read by a thread's exit: from the destructor of a thread_local object built before or
// after the thread's first reading, and after the memo has been freed. QLocale's answers; the
// sanitizers' and valgrind's leak checks see that the thread leaves nothing behind.
void tst_NumberPressure::readingAtThreadExit()
{
    QFETCH(QString, localeName);
    QFETCH(QString, text);
    QFETCH(bool, real);
    QFETCH(bool, builtFirst);
    MARROW_USE_LOCALE(localeName);
    const Reading expected = readWithQLocale(QLocale(), text, real);
    QVERIFY(expected.ok);
    gExitText = text;
    gExitReal = real;
    gExit = ExitReadings();
    Reading first;
    bool cleanUpTaken = false;
    std::thread([&] {
        cleanUpTaken = cleanUpAtEnd(&gExit);
#if defined(MARROW_THREAD_LOCAL_DESTRUCTORS)
        if (builtFirst)
            readAtExit<true>();
#endif
        first = readWithMarrow(text, real);
#if defined(MARROW_THREAD_LOCAL_DESTRUCTORS)
        if (!builtFirst)
            readAtExit<false>();
#endif
    }).join();
    QVERIFY(cleanUpTaken);
    QCOMPARE(first, expected);
    QCOMPARE(gExit.afterCleanUp, expected);
#if defined(MARROW_THREAD_LOCAL_DESTRUCTORS)
    QCOMPARE(gExit.inThreadLocal, expected);
#else
    Q_UNUSED(builtFirst); // the rows read alike
#endif
}

QTEST_GUILESS_MAIN(tst_NumberPressure)
#include "tst_number_pressure.moc"

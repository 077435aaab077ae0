// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// QFormat construction and arg() against what a caller would otherwise write by hand.
#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <benchmark/benchmark.h>

namespace {

// Shared by both lookups below, so they read the same table entry.
constexpr unsigned int kMessageId = 31001;

// Both by-id benchmarks call this before their loop, so either can be run alone through a filter
// and storing the text is not timed.
void setUpTable()
{
    Basalt::StringLoader::Instance().SetString(kMessageId, L"Saved %1 files to %2");
}

void FormatById_Marrow(benchmark::State &state)
{
    setUpTable();
    for (auto _ : state) {
        // Lookup, construction and the conversion to QString are all inside the timed loop.
        const QString text = Marrow::QFormat(kMessageId);
        // Handing the pointer to the library makes the result count as used, so the compiler
        // cannot drop the work that built it.
        benchmark::DoNotOptimize(text.constData());
    }
}
// The part before the colon names the task and the part after it the variant, so a filter on
// "FormatById" runs both sides of the comparison.
BENCHMARK(FormatById_Marrow)->Name("FormatById:Marrow");

void FormatById_ByHand(benchmark::State &state)
{
    setUpTable();
    for (auto _ : state) {
        // The Instance() call and the wide-to-QString conversion are repeated in each iteration,
        // as they would be at a call site.
        const QString text
            = QString::fromStdWString(Basalt::StringLoader::Instance().GetString(kMessageId));
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(FormatById_ByHand)->Name("FormatById:ByHand");

} // namespace

// arg chains against the same QString::arg calls made directly.
namespace {

const QString kPairTemplate = QStringLiteral("Saved %1 files to %2");
const QString kFolder = QStringLiteral("/home/user/Documents");

void ArgIntString_Marrow(benchmark::State &state)
{
    // Built once outside the loop, so only the arg chain is timed. The object is const, so each
    // iteration starts again with both markers unfilled.
    const Marrow::QFormat format(kPairTemplate);
    int n = 0;
    for (auto _ : state) {
        // The increment comes before the mask: the number runs 1, 2, up to 1023, then 0, and so
        // has one to four digits.
        const QString text = format.arg(++n & 1023).arg(kFolder);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgIntString_Marrow)->Name("ArgIntString:Marrow");

void ArgIntString_QString(benchmark::State &state)
{
    const QString format = kPairTemplate;
    int n = 0;
    for (auto _ : state) {
        // QString::arg fills the lowest-numbered marker left, so the number goes to %1 and the
        // folder to %2, with an intermediate string made between the two calls.
        const QString text = format.arg(++n & 1023).arg(kFolder);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgIntString_QString)->Name("ArgIntString:QString");

void ArgDefaultInt_Marrow(benchmark::State &state)
{
    // The number keeps seven digits for the first 8,765,432 iterations, up to 9999999.
    int n = 1234567;
    for (auto _ : state) {
        // Here the default format is constructed in each iteration and is part of the time, unlike
        // in ArgIntString.
        const QString text = Marrow::QFormat().arg(++n);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDefaultInt_Marrow)->Name("ArgDefaultInt:Marrow");

void ArgDefaultInt_QString(benchmark::State &state)
{
    int n = 1234567;
    for (auto _ : state) {
        const QString text = Marrow::QFormat::GLOBALIZED_ARGUMENT.arg(++n);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDefaultInt_QString)->Name("ArgDefaultInt:QString");

void ArgDefaultDouble_Marrow(benchmark::State &state)
{
    double x = 1234.5;
    for (auto _ : state) {
        // The step 0.25 is a power of two, so the sum picks up no rounding error: 1234.75, 1235,
        // 1235.25 and so on.
        const QString text = Marrow::QFormat().arg(x += 0.25);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDefaultDouble_Marrow)->Name("ArgDefaultDouble:Marrow");

void ArgDefaultDouble_QString(benchmark::State &state)
{
    double x = 1234.5;
    for (auto _ : state) {
        const QString text = Marrow::QFormat::GLOBALIZED_ARGUMENT.arg(x += 0.25);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDefaultDouble_QString)->Name("ArgDefaultDouble:QString");

const QString kWhenTemplate = QStringLiteral("Last saved %1");

QDateTime sampleDateTime(int n)
{
    // The mask limits the offset to 4095 seconds, so times run from 09:30:00 to 10:38:15 and never
    // wrap past midnight; n = 1 gives 09:30:01.
    return QDateTime(QDate(2024, 3, 5), QTime(9, 30).addSecs(n & 4095), Qt::UTC);
}

void ArgDateTime_Marrow(benchmark::State &state)
{
    const Marrow::QFormat format(kWhenTemplate);
    int n = 0;
    for (auto _ : state) {
        // The sample date is made inside the loop here and in the QString variant, so its cost
        // falls on both.
        const QString text = format.arg(sampleDateTime(++n), Qt::TextDate);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDateTime_Marrow)->Name("ArgDateTime:Marrow");

// What a caller writes by hand for the same text: the short date, a space, the time.
void ArgDateTime_QString(benchmark::State &state)
{
    const QString format = kWhenTemplate;
    int n = 0;
    for (auto _ : state) {
        const QDateTime when = sampleDateTime(++n);
        // QLocale() is built anew in each iteration, and that cost belongs to the hand-written
        // form.
        const QString text = format.arg(QLocale().toString(when.date(), QLocale::ShortFormat)
                                        + QLatin1Char(' ') + when.time().toString(Qt::TextDate));
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgDateTime_QString)->Name("ArgDateTime:QString");

} // namespace

// Several markers in one pass against QString's chain and QString's own several-text arg().
namespace {

// The L in %L2 asks for the file count in the locale's notation; %3 has none, so the size is
// written plainly.
const QString kFourTemplate = QStringLiteral("Copied %1: %L2 files, %3 MB, to %4");
const QString kFileName = QStringLiteral("quarterly report.txt");

// Sizes as a program shows them, 12.5 to about 391, two decimals at most.
double sizeInMegabytes(int n)
{
    // The parentheses are needed because & binds more loosely than *. For n = 1001 the result is
    // 382.87, and at n = 1024 it starts again from 12.5.
    return 12.5 + (n & 1023) * 0.37;
}

void ArgsMixed_Marrow(benchmark::State &state)
{
    const Marrow::QFormat format(kFourTemplate);
    // The first count formatted is 1001, so %L2 gets at least four digits from the start.
    int n = 1000;
    for (auto _ : state) {
        ++n;
        const QString text = format.args(kFileName, n, sizeInMegabytes(n), kFolder);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgsMixed_Marrow)->Name("ArgsMixed:Marrow");

void ArgsMixed_QStringChain(benchmark::State &state)
{
    const QString format = kFourTemplate;
    int n = 1000;
    for (auto _ : state) {
        ++n;
        // Each call scans the text made so far and returns a new string. An inserted text holding
        // something like "%3" would be taken for a marker by the next call, so the sample texts
        // must stay free of percent signs.
        const QString text = format.arg(kFileName).arg(n).arg(sizeInMegabytes(n)).arg(kFolder);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgsMixed_QStringChain)->Name("ArgsMixed:QStringChain");

const QString kTextsTemplate = QStringLiteral("Copy %1 from %2 to %3");
const QString kDrive = QStringLiteral("D:");

void ArgTexts_Marrow(benchmark::State &state)
{
    const Marrow::QFormat format(kTextsTemplate);
    for (auto _ : state) {
        const QString text = format.arg(kFileName, kFolder, kDrive);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgTexts_Marrow)->Name("ArgTexts:Marrow");

void ArgTexts_QString(benchmark::State &state)
{
    const QString format = kTextsTemplate;
    for (auto _ : state) {
        // This overload replaces all three markers in one pass, without the intermediate strings
        // of a chain.
        const QString text = format.arg(kFileName, kFolder, kDrive);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(ArgTexts_QString)->Name("ArgTexts:QString");

} // namespace

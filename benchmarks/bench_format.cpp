// QFormat construction against what a caller would otherwise write by hand.
#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned int kMessageId = 31001;

void setUpTable()
{
    Basalt::StringLoader::Instance().SetString(kMessageId, L"Saved %1 files to %2");
}

void FormatById_Marrow(benchmark::State &state)
{
    setUpTable();
    for (auto _ : state) {
        const QString text = Marrow::QFormat(kMessageId);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(FormatById_Marrow)->Name("FormatById:Marrow");

void FormatById_ByHand(benchmark::State &state)
{
    setUpTable();
    for (auto _ : state) {
        const QString text
            = QString::fromStdWString(Basalt::StringLoader::Instance().GetString(kMessageId));
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(FormatById_ByHand)->Name("FormatById:ByHand");

} // namespace

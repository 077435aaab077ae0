// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The URI conversions against the bare Qt calls they are made of.
#include <Marrow/UriConversion.h>

#include <Basalt/URI.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A typical URL with user info, a port, a path, a query and a fragment; and one with a
// non-ASCII host and path, which costs Qt an IDNA step and percent-encoding.
const wchar_t *const kUrls[] = {
    L"https://user@example.com:8443/docs/reference/index.html?lang=en&page=2#section-3",
    L"https://bücher.de/straße/übersicht?seite=2",
};

const wchar_t *urlArg(const benchmark::State &state)
{
    return kUrls[state.range(0)];
}

void UriToQUrl_Marrow(benchmark::State &state)
{
    const Basalt::URI uri(urlArg(state), true);
    for (auto _ : state) {
        const QUrl url = Marrow::UriToQUrl(uri);
        benchmark::DoNotOptimize(&url);
    }
}
BENCHMARK(UriToQUrl_Marrow)->Name("UriToQUrl:Marrow")->DenseRange(0, 1);

// What a caller holding the narrow text would write with Qt alone.
void UriToQUrl_Qt(benchmark::State &state)
{
    const std::string text = Basalt::URI(urlArg(state), true).toString();
    for (auto _ : state) {
        const QUrl url(QString::fromStdString(text));
        benchmark::DoNotOptimize(&url);
    }
}
BENCHMARK(UriToQUrl_Qt)->Name("UriToQUrl:Qt")->DenseRange(0, 1);

// The same steps written out by a caller, Basalt's part included.
void UriToQUrl_ByHand(benchmark::State &state)
{
    const Basalt::URI uri(urlArg(state), true);
    for (auto _ : state) {
        const QUrl url(QString::fromStdString(uri.toString()));
        benchmark::DoNotOptimize(&url);
    }
}
BENCHMARK(UriToQUrl_ByHand)->Name("UriToQUrl:ByHand")->DenseRange(0, 1);

void QUrlToUri_Marrow(benchmark::State &state)
{
    const QUrl url(QString::fromStdWString(urlArg(state)));
    for (auto _ : state) {
        const Basalt::URI uri = Marrow::QUrlToUri(url);
        benchmark::DoNotOptimize(&uri);
    }
}
BENCHMARK(QUrlToUri_Marrow)->Name("QUrlToUri:Marrow")->DenseRange(0, 1);

// The encoded form as a wide string, with Qt alone.
void QUrlToUri_Qt(benchmark::State &state)
{
    const QUrl url(QString::fromStdWString(urlArg(state)));
    for (auto _ : state) {
        const std::wstring text = QString(url.toEncoded()).toStdWString();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(QUrlToUri_Qt)->Name("QUrlToUri:Qt")->DenseRange(0, 1);

void QUrlToUri_ByHand(benchmark::State &state)
{
    const QUrl url(QString::fromStdWString(urlArg(state)));
    for (auto _ : state) {
        const Basalt::URI uri(QString(url.toEncoded()).toStdWString(), true);
        benchmark::DoNotOptimize(&uri);
    }
}
BENCHMARK(QUrlToUri_ByHand)->Name("QUrlToUri:ByHand")->DenseRange(0, 1);

} // namespace

// Work that must grow no faster than its input: each benchmark runs at sizes that double, so a
// doubling of the time per size shows linear growth and a quadrupling shows a square.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "model/exchange/Chart.h"
#include "model/exchange/Oxs.h"
#include "model/text/TextCatalog.h"

namespace {

// One <properties> element with `count` attributes: refused before the XML reader sees it.
void BM_OxsManyAttributes(benchmark::State& state) {
    QByteArray oxs = "<chart><properties chartwidth=\"5\"";
    for (int i = 0; i < state.range(0); ++i) oxs += " a" + QByteArray::number(i) + "=\"1\"";
    oxs += "/></chart>";
    for (auto _ : state) {
        bw::Chart chart;
        QString error;
        benchmark::DoNotOptimize(bw::ParseOxs(oxs, QStringLiteral("t"), chart, nullptr, &error));
    }
    state.SetBytesProcessed(state.iterations() * oxs.size());
}
BENCHMARK(BM_OxsManyAttributes)->RangeMultiplier(2)->Range(25'000, 200'000)->Unit(benchmark::kMillisecond);

// A language text of `count` distinct plural markers.
void BM_DistinctPluralMarkers(benchmark::State& state) {
    QByteArray file = "0100\n";
    for (int i = 0; i < state.range(0); ++i)
        file += "@1(a" + QByteArray::number(i) + ",b" + QByteArray::number(i) + ") ";
    file += "\n0101\n";
    bw::TextCatalog catalog;
    catalog.Load(file);
    for (auto _ : state) benchmark::DoNotOptimize(catalog.LookupText(0x0100, {QStringLiteral("2")}));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_DistinctPluralMarkers)->RangeMultiplier(2)->Range(12'500, 100'000)->Unit(benchmark::kMillisecond);

// A chart whose title is `bytes` long, read as the viewer and `bwpic chart` read it.
void BM_OxsLongTitle(benchmark::State& state) {
    const QByteArray oxs = "<chart><properties chartwidth=\"5\" chartheight=\"5\" charttitle=\"" +
                           QByteArray(state.range(0), 't') + "\"/></chart>";
    for (auto _ : state) {
        bw::Chart chart;
        benchmark::DoNotOptimize(bw::ParseOxs(oxs, QStringLiteral("t"), chart, nullptr, nullptr));
    }
    state.SetBytesProcessed(state.iterations() * oxs.size());
}
BENCHMARK(BM_OxsLongTitle)->RangeMultiplier(2)->Range(2'500'000, 20'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

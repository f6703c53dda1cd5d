// Loading a language file of full size and looking texts up in it.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"

namespace {

// 3000 entries in the shape of a real language file: comments, CR LF line ends, some texts
// over two lines, substitution and plural markers, access keys. The tags are written out of
// order so that the sort has work to do.
QByteArray LanguageFile(int entries) {
    QByteArray file = "; Language file for the benchmark\r\n0FFF\r\nen\r\n";
    for (int i = 0; i < entries; ++i) {
        const int tag = (i * 7919) % 0x7FFF;
        file += QByteArray::number(tag, 16).toUpper().rightJustified(4, '0') + "\r\n";
        file += "&Caption number " + QByteArray::number(i) + " with %1 @1(colour,colours) left\r\n";
        if (i % 3 == 0) file += "\\N\r\nA second line of text for entry " + QByteArray::number(i) + "\r\n";
        if (i % 10 == 0) file += "; a comment\r\n\r\n";
    }
    file += "7FFF\r\n";
    return file;
}

void BM_LoadLanguage3000(benchmark::State& state) {
    const QByteArray file = LanguageFile(3000);
    for (auto _ : state) {
        bw::TextCatalog catalog;
        catalog.Load(file);
        benchmark::DoNotOptimize(catalog.Entries().data());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadLanguage3000)->Unit(benchmark::kMillisecond);

void BM_LookupText(benchmark::State& state) {
    bw::TextCatalog catalog;
    catalog.Load(LanguageFile(3000));
    const QStringList texts = {QStringLiteral("12")};
    int i = 0;
    for (auto _ : state) {
        const auto tag = static_cast<std::uint16_t>((i++ * 7919) % 0x7FFF);
        benchmark::DoNotOptimize(catalog.LookupText(tag, texts));
    }
}
BENCHMARK(BM_LookupText);

void BM_ReadConfiguration(benchmark::State& state) {
    bw::Settings defaults;
    defaults.window = QRect(9660, 5205, 9480, 6390);
    const QByteArray file = bw::FormatConfiguration(defaults, false, defaults.window);
    for (auto _ : state) {
        bw::Settings s = defaults;
        bw::ParseConfiguration(file, s, bw::ScreenGeometry{});
        benchmark::DoNotOptimize(s.magnifyIndex);
    }
}
BENCHMARK(BM_ReadConfiguration);

}  // namespace

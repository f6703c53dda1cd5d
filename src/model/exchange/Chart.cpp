/*
 * Converts between the Chart exchange form and the editor's pattern model. It reads the program's
 * own pattern file or other chart files, builds a Chart from a PatternModel, and fills a
 * PatternModel from a Chart. Chart cells hold thread numbers from 1 (0 is no stitch), and thread i
 * is chart.threads[i-1]. Chart colours are stored with red and blue swapped from the pattern
 * records and cut to 24 bits. ReadChartFile picks the parser from the file's opening bytes.
 * MatchChartToPalette then maps the threads onto a loaded palette and merges those that land on
 * the same reference, and PaletteCodeForBrand chooses a palette code by brand votes.
 */
#include "model/exchange/Chart.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

#include "model/exchange/Oxs.h"
#include "model/files/SafeFiles.h"
#include "model/palette/Conversion.h"
#include "model/pattern/PatternFile.h"

namespace bw {

// Index 0 counts empty cells, and cell values above the thread count are ignored. Example: 2
// threads and cells {0,1,1,5} give {1,2,0}.
std::vector<std::int64_t> Chart::StitchCounts() const {
    std::vector<std::int64_t> counts(threads.size() + 1, 0);
    for (std::uint8_t c : cells)
        if (c < counts.size()) ++counts[c];
    return counts;
}

namespace {

bool Fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// The writer puts "...«Brindlewax Pic v1.13.00»..." and CR LF in front of the notes.
QString WithoutCreatorLine(QString notes) {
    // Line ends are unified first, so the first line is cut without a trailing CR. Only the first
    // line is checked, and it must contain both markers. Notes made of that line alone become
    // empty.
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype end = notes.indexOf(QLatin1Char('\n'));
    const QString first = end < 0 ? notes : notes.left(end);
    if (first.contains(QStringLiteral(u"«Brindlewax Pic v")) && first.contains(QStringLiteral(u"»")))
        return end < 0 ? QString() : notes.mid(end + 1);
    return notes;
}

}  // namespace

bool ChartFromPatternFile(QByteArrayView bytes, Chart& out, QString* error) {
    out = Chart{};
    PatternFileContents f;
    if (!ParsePatternFile(bytes, f, error)) return false;
    if (f.width <= 0 || f.height <= 0)
        return Fail(error,
                    QStringLiteral("at byte 46: the pattern has no stitches (%1 x %2)").arg(f.width).arg(f.height));
    // Record 0 of the file is the fabric record, and it supplies the palette code; threads are
    // records 1..n.
    const int n = static_cast<int>(f.threads.size()) - 1;
    if (n > MaxChartThreads) return Fail(error, QStringLiteral("at byte 54: more than 255 threads (%1)").arg(n));
    out.width = f.width;
    out.height = f.height;
    out.paletteCode = f.threads[0].PaletteCodes[0];
    for (int i = 1; i <= n; ++i) {
        const PatternThread& t = f.threads[std::size_t(i)];
        ChartThread c;
        c.brand = t.Brands[0];
        c.number = t.References[0];
        c.name = t.Names[0];
        // The swap turns the record's colour into chart order, and the mask drops the top byte.
        c.colour = SwapRedBlue(static_cast<std::uint32_t>(t.Colours[0])) & 0xFFFFFF;
        out.threads.push_back(c);
    }
    out.cells.resize(f.cells.size());
    for (std::size_t i = 0; i < f.cells.size(); ++i) {
        const int t = f.cells[i].b[0];
        // A cell naming a thread the file does not list fails the whole read and leaves an empty
        // chart. The position is counted row-major from 1. Example: width 10 and i = 23 give
        // column 4, row 3.
        if (t > n) {
            const int x = int(i % std::size_t(f.width)) + 1, y = int(i / std::size_t(f.width)) + 1;
            out = Chart{};
            return Fail(error, QStringLiteral("the stitch at column %1, row %2 uses thread %3, but the file lists %4")
                                   .arg(x)
                                   .arg(y)
                                   .arg(t)
                                   .arg(n));
        }
        out.cells[i] = static_cast<std::uint8_t>(t);
    }
    out.info.Author = f.texts[0];
    out.info.RightsNotice = f.texts[1];
    out.info.Title = f.texts[2];
    out.info.Notes = WithoutCreatorLine(f.texts[5]);
    out.info.WebSite = f.texts[8];
    return true;
}

Chart ChartFromPatternModel(const PatternModel& model, const PatternInfo& info) {
    Chart c;
    // Sizes are clamped to the chart limits, and threads beyond MaxChartThreads are dropped. Their
    // cells become empty, and their backstitches, like any that do not fit the clamped size, are
    // left out. Each thread is given 2 strands.
    c.width = std::clamp<int>(model.PatternWidth, 0, MaxChartSide);
    c.height = std::clamp<int>(model.PatternHeight, 0, MaxChartSide);
    const int n = std::min(model.ThreadCount(), MaxChartThreads);
    c.paletteCode = model.Threads.empty() ? QString() : model.Threads[0].PaletteCodes[0];
    for (int i = 1; i <= n; ++i) {
        const PatternThread& t = model.Threads[std::size_t(i)];
        c.threads.push_back({t.Brands[0], t.References[0], t.Names[0],
                             SwapRedBlue(static_cast<std::uint32_t>(t.Colours[0])) & 0xFFFFFF, 2});
    }
    c.cells.resize(std::size_t(c.width) * std::size_t(c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int t = model.Cell(x + 1, y + 1).b[0];
            c.At(x, y) = static_cast<std::uint8_t>(t <= n ? t : 0);
        }
    for (const Backstitch& b : model.Backstitches)
        if (b.thread >= 1 && b.thread <= n && BackstitchFits(b, c.width, c.height)) c.backstitches.push_back(b);
    c.info = info;
    return c;
}

void PatternFromChart(const Chart& chart, const PaletteKeys& keys, PatternModel& model, PatternInfo& info) {
    const QString code = chart.paletteCode.isEmpty() ? QStringLiteral("DMC") : chart.paletteCode;
    info = chart.info;
    // The pattern gets fixed defaults for zoom, fabric, fabric colour and header values, and an
    // empty palette code becomes "DMC".
    model.EditorZoom = 5;
    model.FabricColour = QStringLiteral("Bright White");
    model.Fabric = QStringLiteral("Aida");
    const int n = std::min(chart.ThreadCount(), MaxChartThreads);
    model.Threads.assign(std::size_t(n) + 1, PatternThread{});
    PatternThread& fabric = model.Threads[0];
    fabric.PaletteCodes[0] = code;
    fabric.Colours = {static_cast<std::int32_t>(SwapRedBlue(BackgroundMarker)), 0};
    fabric.StitchBytes = DefaultStitchBytes;
    fabric.SymbolFont = QStringLiteral("Arial");
    const PaletteKey* key = keys.Entry(keys.FindPaletteKey(code));
    std::vector<std::pair<WindowColour, int>> pairs;
    for (int i = 1; i <= n; ++i) {
        const ChartThread& c = chart.threads[std::size_t(i - 1)];
        PatternThread& t = model.Threads[std::size_t(i)];
        t.PaletteCodes[0] = code;
        // With a known palette key, brand, attributes and range name come from the key; otherwise
        // only the chart's brand is kept.
        if (key) {
            t.Brands[0] = key->Brand;
            t.Attributes = {key->Attr1, 0, key->Attr2, key->Attr3};
            t.RangeNames[0] = key->FullName;
        } else {
            t.Brands[0] = c.brand;
        }
        t.Colours = {static_cast<std::int32_t>(SwapRedBlue(c.colour)), -1};
        t.References[0] = c.number;
        t.Names[0] = c.name;
        t.StitchBytes = DefaultStitchBytes;
        // The symbol is the thread number plus 32, capped at 255. Example: thread 1 gets 33, and
        // every thread from 223 on gets 255.
        const auto symbol = static_cast<std::uint16_t>(std::min(i + 32, 255));
        t.Symbols = {symbol, symbol};
        t.SymbolFont = QStringLiteral("Arial");
        t.EndBytes = {0, 0, 1};
        pairs.emplace_back(SwapRedBlue(c.colour), i);
    }
    // The lookup maps each thread's window colour back to its number.
    model.Lookup.Rebuild(std::move(pairs));
    model.PatternWidth = static_cast<std::int16_t>(std::clamp(chart.width, 0, MaxChartSide));
    model.PatternHeight = static_cast<std::int16_t>(std::clamp(chart.height, 0, MaxChartSide));
    model.HeaderA = model.HeaderB = 13;
    // The grid is cleared first, so only cells with a thread are written; each gets the number in
    // its first four bytes and 0 in the fifth.
    model.StitchGrid.Clear();
    for (int y = 0; y < model.PatternHeight; ++y)
        for (int x = 0; x < model.PatternWidth; ++x) {
            const std::uint8_t t = chart.At(x, y);
            if (t) model.Cell(x + 1, y + 1).b = {t, t, t, t, 0};
        }
    model.Backstitches.clear();
    // Backstitches are kept by thread number only; their position is not checked here.
    for (const Backstitch& b : chart.backstitches)
        if (b.thread >= 1 && b.thread <= n) model.Backstitches.push_back(b);
}

bool ReadChartFile(const QString& path, Chart& out, ChartWarnings* warnings, QString* error) {
    out = Chart{};
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes;
    QString why;
    // The read is capped at MaxChartFileBytes. Files starting with PatternFileMagic go to the
    // pattern file reader, and all others go to ParseOxs with the file's base name.
    if (!ReadFileBytesWhy(path, MaxChartFileBytes, bytes, &why))
        return Fail(error, QStringLiteral("%1: cannot be opened (%2)").arg(name, why));
    bool ok;
    if (bytes.startsWith(PatternFileMagic)) ok = ChartFromPatternFile(bytes, out, &why);
    else ok = ParseOxs(bytes, QFileInfo(path).completeBaseName(), out, warnings, &why);
    if (!ok) return Fail(error, QStringLiteral("%1: %2").arg(name, why));
    // Info texts are capped whichever parser read the file.
    CapInfoTexts(out.info);
    return true;
}

int MatchChartToPalette(Chart& chart, const LoadedPalette& palette, const QString& paletteCode, const QString& brand) {
    if (palette.Threads.empty()) return 0;
    int nearest = 0;
    std::vector<ChartThread> merged;
    std::vector<std::uint8_t> renumber(chart.threads.size() + 1, 0);
    for (std::size_t i = 0; i < chart.threads.size(); ++i) {
        const ChartThread& t = chart.threads[i];
        int found = -1;
        // A reference is matched only when the thread has no brand or has the same brand (case
        // ignored). Otherwise the nearest palette colour is used, taken from ColourIndex whose
        // thread numbers count from 1, and the result counts toward the returned total.
        if (t.brand.isEmpty() || t.brand.compare(brand, Qt::CaseInsensitive) == 0)
            for (int k = 0; k < palette.Count(); ++k)
                if (palette.Threads[std::size_t(k)].Reference.compare(t.number, Qt::CaseInsensitive) == 0) {
                    found = k;
                    break;
                }
        if (found < 0) {
            const int pos = NearestThread(SwapRedBlue(t.colour), palette);
            found = palette.ColourIndex[std::size_t(pos)].thread - 1;
            ++nearest;
        }
        const PaletteThread& p = palette.Threads[std::size_t(found)];
        ChartThread m{brand, p.Reference, p.Name, SwapRedBlue(p.Colour) & 0xFFFFFF, t.strands};
        // Threads that land on the same reference share one number. Example: A and B both map to
        // 310 and C to another thread, giving merged = [310, C's thread] and renumber {0,1,1,2}.
        auto same =
            std::find_if(merged.begin(), merged.end(), [&](const ChartThread& o) { return o.number == m.number; });
        if (same == merged.end()) {
            merged.push_back(m);
            same = merged.end() - 1;
        }
        renumber[i + 1] = static_cast<std::uint8_t>(same - merged.begin() + 1);
    }
    // renumber[0] stays 0, so empty cells stay empty, and cell values above the old thread count
    // become empty too.
    for (std::uint8_t& c : chart.cells) c = c < renumber.size() ? renumber[c] : 0;
    RenumberBackstitches(chart.backstitches, std::vector<int>(renumber.begin(), renumber.end()));
    chart.threads = std::move(merged);
    chart.paletteCode = paletteCode;
    return nearest;
}

QString PaletteCodeForBrand(const Chart& chart, const PaletteKeys& keys, const QString& fallback) {
    // Each thread votes once for every palette key whose brand matches its own. The highest count
    // wins, and because of the strict comparison a tie goes to the smallest code in map order.
    // With no votes the fallback is returned.
    std::map<QString, int> votes;
    for (const ChartThread& t : chart.threads)
        for (const PaletteKey& k : keys.Entries())
            if (!t.brand.isEmpty() && t.brand.compare(k.Brand, Qt::CaseInsensitive) == 0) ++votes[k.Key];
    QString best = fallback;
    int most = 0;
    for (const auto& [code, count] : votes)
        if (count > most) {
            most = count;
            best = code;
        }
    return best;
}

}  // namespace bw

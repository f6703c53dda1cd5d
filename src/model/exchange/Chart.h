// A chart: what the companion viewer shows and prints, whichever file it came from. The pattern
// file (".uxs") and the interchange file (".oxs") both read into it and write from it; the
// screen view, the printed pages and the exchange commands all work on it.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternInfo.h"
#include "model/pattern/PatternModel.h"

namespace bw {

// One thread of a chart.
struct ChartThread {
    QString brand;   // "DMC"; may be empty
    QString number;  // the maker's number, "310"
    QString name;    // "Black"
    PixelColour colour = 0;
    int strands = 2;  // strands used for cross stitches
    bool operator==(const ChartThread&) const = default;
};

// At most this many threads (thread numbers fit one byte, 0 being bare fabric).
inline constexpr int MaxChartThreads = 255;
// The largest chart side, the size of the pattern editor's grid.
inline constexpr int MaxChartSide = 999;

struct Chart {
    int width = 0, height = 0;
    std::vector<ChartThread> threads;  // thread k (1..N) is threads[k - 1]
    std::vector<std::uint8_t> cells;   // width x height, row by row; 0 bare fabric, k thread k
    BackstitchList backstitches;       // over the cells; thread k of threads
    PatternInfo info;
    QString paletteCode;  // the palette the threads come from, when known ("DMC")
    PixelColour fabric = 0xFFFFFF;
    int stitchesPerInch = 14;

    int ThreadCount() const { return static_cast<int>(threads.size()); }
    // Cell (x, y), both from 0.
    std::uint8_t At(int x, int y) const { return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint8_t& At(int x, int y) { return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Stitches of each thread 0..N (0: cells of bare fabric).
    std::vector<std::int64_t> StitchCounts() const;
    bool operator==(const Chart&) const = default;
};

// What a reader found but could not keep (stitch kinds the chart has no room for, missing
// colours); the chart is still shown.
using ChartWarnings = QStringList;

// The chart of a pattern file's bytes. False with the position and the reason when they are
// no pattern file, when a stitch names a thread beyond the thread list, or when the pattern
// has no cells. The creator line the writer puts in front of the notes is taken off again.
bool ChartFromPatternFile(QByteArrayView bytes, Chart& out, QString* error = nullptr);

// The chart of the open pattern model with its information.
Chart ChartFromPatternModel(const PatternModel& model, const PatternInfo& info);

// The pattern model and information that write `chart` as a pattern file: threads described
// with the key entry of the chart's palette code (DMC when it has none).
void PatternFromChart(const Chart& chart, const PaletteKeys& keys, PatternModel& model, PatternInfo& info);

// Reads a chart file: a pattern file (".uxs") or an interchange file (".oxs"), told apart by
// content. False with "<file>: <position>: <reason>" when it cannot be shown.
bool ReadChartFile(const QString& path, Chart& out, ChartWarnings* warnings, QString* error);

// The largest chart file read (a full 999 x 999 interchange file is about 50 MB).
inline constexpr qsizetype MaxChartFileBytes = 128 * 1024 * 1024;

// Gives every thread the nearest thread of `palette`: one whose brand is the palette's (or
// none) and whose number the palette lists keeps that thread; any other takes the thread of
// the nearest colour. Threads that end up the same are merged and the cells renumbered.
// Returns how many threads took the nearest colour.
int MatchChartToPalette(Chart& chart, const LoadedPalette& palette, const QString& paletteCode, const QString& brand);

// The palette code whose brand most threads of the chart carry; `fallback` when none does.
QString PaletteCodeForBrand(const Chart& chart, const PaletteKeys& keys, const QString& fallback);

}  // namespace bw

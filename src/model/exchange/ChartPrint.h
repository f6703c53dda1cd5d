// The printed chart: a cover (title, author, rights notice, web site, notes, a preview and the
// finished size on the usual fabric counts), the thread key (symbol, brand, number, name,
// stitches, skeins), a page map and the chart pages, each a block of stitches with a few rows
// and columns repeated from its neighbours. Drawn on any paged device: a PDF file or a printer.
#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/exchange/Chart.h"

namespace bw {

struct ChartPrintOptions {
    int perPage = 60;            // stitches across a chart page
    int overlap = 3;             // rows and columns repeated from the neighbouring page
    bool blackAndWhite = false;  // symbols only, no colour
    bool letter = false;         // US Letter instead of A4 (PDF files)
    int fabricCount = 14;        // stitches per inch, for the skeins
    int strands = 2;             // strands per stitch, for the skeins
};

inline constexpr int MinStitchesPerPage = 10;
inline constexpr int MaxStitchesPerPage = 200;

// The fabric counts whose finished sizes the cover gives (those of the size dialog).
inline constexpr int CoverFabricCounts[] = {8, 10, 12, 13, 14, 15, 18, 20};

// Skeins of one thread: a skein holds 8 m of six strands (48 m of single strand); a cross
// stitch on a fabric of C stitches per inch takes two diagonals and two sides of its square
// (2 x sqrt 2 + 2 sides of 2.54 / C cm) of each strand used, and a fifth more is added for
// starting and ending. Rounded up; at least 1 for a thread that has stitches.
int Skeins(std::int64_t stitches, int fabricCount, int strands);

// Where the chart pages fall: `across` x `down` pages, each `columns` x `rows` stitches,
// starting every `columns - overlap` columns and `rows - overlap` rows. The fewest pages that
// hold the chart at the chosen size, shared out evenly.
struct ChartPagePlan {
    int columns = 0, rows = 0, overlap = 0;
    int across = 0, down = 0;
    // The stitches of chart page (i, j), 0-based, clipped to the chart.
    QRect Cells(const Chart& chart, int i, int j) const;
};
// `pageWidth`, `pageHeight` in millimetres of the whole sheet.
ChartPagePlan PlanChartPages(const Chart& chart, const ChartPrintOptions& options, double pageWidth, double pageHeight);

// Draws every page on `device`, whose size and resolution are set; `progress` gets 0..1.
// False (with a reason) when the device cannot be painted on.
bool PaintChart(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options,
                const std::function<void(float)>& progress = {}, QString* error = nullptr);

// The whole printed chart as a PDF file, written beside `path` and renamed over it.
bool WriteChartPdf(const QString& path, const Chart& chart, const ChartPrintOptions& options,
                   const std::function<void(float)>& progress = {}, QString* error = nullptr);

}  // namespace bw

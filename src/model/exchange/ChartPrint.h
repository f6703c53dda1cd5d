// The printed chart: a cover (title, author, rights notice, web site, notes, a preview and the
// finished size on the usual fabric counts), the thread key (symbol, brand, number, name,
// stitches, skeins, with a total line), a page map, the chart pages, each a block of stitches
// with a few rows and columns repeated from its neighbours, and a page showing the pattern as it
// will look stitched. Drawn on any paged device: a PDF file or a printer.
#pragma once

#include <QPagedPaintDevice>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/exchange/Chart.h"

namespace bw {

class TextCatalog;

// The order of the thread key.
enum class KeyOrder {
    ByNumber,    // by brand, then the maker's number as a stitcher counts ("310" before "3865", "Ecru" last)
    BySymbol,    // thread 1, 2, ... (the order of the symbols)
    ByStitches,  // most stitches first
};

struct ChartPrintOptions {
    int perPage = 60;            // stitches per chart page, across and down
    int overlap = 3;             // rows and columns repeated from the neighbouring page
    bool blackAndWhite = false;  // symbols only, no colour
    bool letter = false;         // US Letter instead of A4 (PDF files)
    int fabricCount = 14;        // stitches per inch, for the skeins
    int strands = 2;             // strands per stitch, for the skeins
    int backstitchStrands = 1;   // strands per backstitch, for their skeins
    // Fit the page: `perPage` is the least a page holds each way, and the cells grow as large as
    // the paper allows without more pages.
    bool fitPage = false;
    KeyOrder keyOrder = KeyOrder::ByNumber;
    bool stitchedPreview = true;  // a page with the pattern drawn in stitch pictures on the fabric
    // The program folder, whose Palettes hold the stitch pictures and the fabric and whose Tables
    // name the thread ranges in full; "" for the folder of the running program.
    QString programFolder;
    // The language of the pages; nullptr for English.
    const TextCatalog* texts = nullptr;
};

inline constexpr int MinStitchesPerPage = 10;
inline constexpr int MaxStitchesPerPage = 200;
// Cells are never drawn smaller than this (mm): pages hold fewer stitches instead.
inline constexpr double MinPrintedCell = 2.0;
// Nor larger (mm), however few stitches a page shows.
inline constexpr double MaxPrintedCell = 10.0;
// Threads with fewer stitches than this are marked in the key.
inline constexpr int FewStitches = 10;

// The fabric counts whose finished sizes the cover gives (those of the size dialog).
inline constexpr int CoverFabricCounts[] = {8, 10, 12, 13, 14, 15, 18, 20};

// Skeins of one thread: a skein holds 8 m of six strands (48 m of single strand); a cross
// stitch on a fabric of C stitches per inch takes two diagonals and two sides of its square
// (2 x sqrt 2 + 2 sides of 2.54 / C cm) of each strand used, and a fifth more is added for
// starting and ending. Rounded up; at least 1 for a thread that has stitches.
int Skeins(std::int64_t stitches, int fabricCount, int strands);
// Skeins of one thread's backstitches, `length` stitches long in all: the length on the fabric
// and a fifth more of each strand used. At least 1 for a thread that has lines.
int BackstitchSkeins(double length, int fabricCount, int strands);

// Where the chart pages fall: `across` x `down` pages, each `columns` x `rows` stitches of
// `cell` mm, starting every `columns - overlap` columns and `rows - overlap` rows; the last page
// of a row or column holds what is left. `area` is the part of the sheet (mm) the grid of every
// page is centred in, with the numbers and the centre arrows around it.
struct ChartPagePlan {
    int columns = 0, rows = 0, overlap = 0;
    int across = 0, down = 0;
    double cell = 0;  // mm
    QRectF area;      // mm on the sheet
    int asked = 0;    // the stitches per page asked
    int perPage = 0;  // the stitches per page granted: `asked`, or the most that fit when it did not
    // The stitches of chart page (i, j), 0-based, clipped to the chart.
    QRect Cells(const Chart& chart, int i, int j) const;
    int Pages() const { return across * down; }
};
// `pageWidth`, `pageHeight` in millimetres of the whole sheet.
ChartPagePlan PlanChartPages(const Chart& chart, const ChartPrintOptions& options, double pageWidth, double pageHeight);

// Where the grid of the page showing `cells` lies on the sheet (mm): centred in the plan's area.
QRectF ChartPageGrid(const ChartPagePlan& plan, const QRect& cells);

// The threads (1..N) in the order of the key.
std::vector<int> KeyOrderOf(const Chart& chart, KeyOrder order);

// Draws every page on `device`, whose size and resolution are set; `progress` gets 0..1.
// False (with a reason) when the device cannot be painted on.
bool PaintChart(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options,
                const std::function<void(float)>& progress = {}, QString* error = nullptr);

// The whole printed chart as a PDF file, written beside `path` and renamed over it. Its document
// properties carry the title, the author and, as the subject, the size and thread count.
bool WriteChartPdf(const QString& path, const Chart& chart, const ChartPrintOptions& options,
                   const std::function<void(float)>& progress = {}, QString* error = nullptr);

}  // namespace bw

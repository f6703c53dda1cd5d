/*
 * Lays out and paints a printed chart onto a paged device. The page order is a cover, an optional
 * stitched preview, the thread key, the backstitch key, a map of the chart pages, then the chart
 * pages row by row. PlanChartPages decides how many stitches each page holds and how large a cell
 * is in millimetres. Sheets works out everything up front in its constructor (plan, stitch counts,
 * key order, page counts, total pages), and Paint then walks the pages, calling Next before every
 * page but the cover. Geometry is kept in millimetres and turned into device units through the
 * device's dpi. WriteChartPdf paints into memory, adds document information, then writes the file.
 */
#include "model/exchange/ChartPrint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "model/exchange/ChartPainter.h"
#include "model/exchange/ChartStitched.h"
#include "model/exchange/ChartSymbols.h"
#include "model/exchange/ChartTexts.h"
#include "model/exchange/PdfInfo.h"
#include "model/files/SafeFiles.h"
#include "model/palette/Palette.h"

namespace bw {

// Thread length per cross is two diagonals of the stitch square plus two of its sides. This is
// multiplied by strands and by 1.2, then divided by 800 × 6 cm. Example: 1000 stitches on 14 count
// with 2 strands: the side is 0.181 cm, one stitch 0.876 cm, the total 2102 cm, and 2102 / 4800
// rounds up to 1 skein; 10000 stitches give 4.38, so 5. No stitches gives 0, and a count or
// strands below 1 count as 1.
int Skeins(std::int64_t stitches, int fabricCount, int strands) {
    if (stitches <= 0) return 0;
    const double side = 2.54 / std::max(1, fabricCount);       // cm
    const double perStitch = (2 * std::sqrt(2.0) + 2) * side;  // cm of one strand
    const double needed = double(stitches) * perStitch * std::max(1, strands) * 1.2;
    return std::max(1, int(std::ceil(needed / (800.0 * 6))));
}

namespace {

// Sheet layout in millimetres.
constexpr double Margin = 7;
constexpr double HeaderHeight = 8;
constexpr double FooterHeight = 6;
constexpr double SideBand = 7.5;  // left and right of the grid: centre arrows, then row numbers
constexpr double EdgeBand = 5.5;  // above and below the grid: centre arrows, then column numbers
constexpr double ArrowLength = 2.2;
// Added before each floor so that a quotient that rounds to just under a whole number still counts
// as that number.
constexpr double Eps = 1e-9;
// The stitched preview's picture is at most this many pixels a side: about 200 dpi across A4,
// where the stitches show and the file stays small.
constexpr int MaxPreviewPixels = 1600;

// The pages a side of `size` stitches takes at `per` a page.
int PagesFor(int size, int per, int overlap) {
    // Each further page moves on by per - overlap stitches (at least 1). Example: 100 stitches, 40
    // a page, overlap 5: the step is 35, and 1 + (60 + 34) / 35 gives 3 pages starting at 0, 35
    // and 70.
    if (size <= per) return 1;
    const int step = std::max(1, per - overlap);
    return 1 + (size - per + step - 1) / step;
}

}  // namespace

// Page (i, j) starts where PagesFor's steps put it, so neighbouring pages share `overlap` rows or
// columns. The rectangle is clipped to the chart, so the last page of a row or column can be
// narrower.
QRect ChartPagePlan::Cells(const Chart& chart, int i, int j) const {
    const int x = i * (columns - overlap), y = j * (rows - overlap);
    return QRect(x, y, columns, rows).intersected(QRect(0, 0, chart.width, chart.height));
}

ChartPagePlan PlanChartPages(const Chart& chart, const ChartPrintOptions& options, double pageWidth,
                             double pageHeight) {
    ChartPagePlan plan;
    // The printable area inside the margins, the header and footer, and the bands for arrows and
    // numbers on all four sides, in mm.
    plan.area = QRectF(Margin + SideBand, Margin + HeaderHeight + EdgeBand, pageWidth - 2 * (Margin + SideBand),
                       pageHeight - 2 * Margin - HeaderHeight - FooterHeight - 2 * EdgeBand);
    plan.overlap = std::clamp(options.overlap, 0, MinStitchesPerPage / 2);
    plan.asked = std::clamp(options.perPage, MinStitchesPerPage, MaxStitchesPerPage);
    // A page is square in stitches, so its narrower side decides.
    const double side = std::max(1.0, std::min(plan.area.width(), plan.area.height()));
    // If even MinStitchesPerPage cells of MinPrintedCell do not fit, the page still takes
    // MinStitchesPerPage stitches with smaller cells.
    const int most = std::max(MinStitchesPerPage, int(std::floor(side / MinPrintedCell + Eps)));
    plan.perPage = std::min(plan.asked, most);
    plan.cell = std::min(side / plan.perPage, MaxPrintedCell);
    const int w = std::max(1, chart.width), h = std::max(1, chart.height);
    // Without fitting, a page is perPage square, cut down to the chart's own size.
    if (!options.fitPage) {
        plan.columns = std::min(plan.perPage, w);
        plan.rows = std::min(plan.perPage, h);
    } else {
        // As many pages as the paper holds at that size, then cells as large as those pages allow.
        const int holdsAcross = std::max(plan.perPage, int(std::floor(plan.area.width() / plan.cell + Eps)));
        const int holdsDown = std::max(plan.perPage, int(std::floor(plan.area.height() / plan.cell + Eps)));
        const int across = PagesFor(w, holdsAcross, plan.overlap), down = PagesFor(h, holdsDown, plan.overlap);
        // The stitches each page must take so that `across` pages with their overlaps cover the
        // width, rounded up. Example: A4 gives an area of 181 × 258 mm. With 60 a page, cells are
        // 3.02 mm. A 150 × 150 chart without overlap then needs 3 pages across and 2 down, hence
        // 50 and 75 stitches. That gives cells of min(3.62, 3.44) = 3.44 mm, 52 columns and 75
        // rows, assuming MaxPrintedCell does not cap them.
        const int needAcross = (w + (across - 1) * plan.overlap + across - 1) / across;
        const int needDown = (h + (down - 1) * plan.overlap + down - 1) / down;
        plan.cell = std::min({plan.area.width() / needAcross, plan.area.height() / needDown, MaxPrintedCell});
        plan.columns = std::min(w, int(std::floor(plan.area.width() / plan.cell + Eps)));
        plan.rows = std::min(h, int(std::floor(plan.area.height() / plan.cell + Eps)));
    }
    // Recounted from the final columns and rows, which Cells and the map use.
    plan.across = PagesFor(w, plan.columns, plan.overlap);
    plan.down = PagesFor(h, plan.rows, plan.overlap);
    return plan;
}

// The page's cells are centred in the printable area, so a narrower last page sits in the middle
// of the sheet.
QRectF ChartPageGrid(const ChartPagePlan& plan, const QRect& cells) {
    const double w = cells.width() * plan.cell, h = cells.height() * plan.cell;
    return QRectF(plan.area.center().x() - w / 2, plan.area.center().y() - h / 2, w, h);
}

namespace {

// "310" < "3865" < "B5200" < "Blanc" < "Ecru": numbers by value, then the rest by its text.
bool NumberBefore(const QString& a, const QString& b) {
    // Reads the run of leading digits and its value; `digits` returns the run's length for the
    // remaining text.
    auto lead = [](const QString& s, qsizetype& digits) {
        digits = 0;
        while (digits < s.size() && s[digits].isDigit()) ++digits;
        return digits ? s.left(digits).toULongLong() : 0ull;
    };
    qsizetype da = 0, db = 0;
    const unsigned long long na = lead(a, da), nb = lead(b, db);
    // A number with leading digits sorts before one without.
    if ((da > 0) != (db > 0)) return da > 0;
    if (da > 0 && na != nb) return na < nb;
    const int text = a.mid(da).compare(b.mid(db), Qt::CaseInsensitive);
    // Equal values compare their rest case-insensitively. Only fully equal text falls back to
    // exact order, so "0310" comes before "310".
    return text != 0 ? text < 0 : a < b;
}

}  // namespace

// Gives thread numbers 1..N in key order. Any order other than ByNumber and ByStitches keeps the
// numbering, which is also the order the symbols follow.
std::vector<int> KeyOrderOf(const Chart& chart, KeyOrder order) {
    std::vector<int> threads;
    for (int t = 1; t <= chart.ThreadCount(); ++t) threads.push_back(t);
    auto thread = [&](int t) -> const ChartThread& { return chart.threads[std::size_t(t - 1)]; };
    // Brand case-insensitively, then number through NumberBefore both ways, and last the thread
    // number, so no two threads tie.
    auto byNumber = [&](int a, int b) {
        const ChartThread &ta = thread(a), &tb = thread(b);
        const int brand = ta.brand.compare(tb.brand, Qt::CaseInsensitive);
        if (brand != 0) return brand < 0;
        if (NumberBefore(ta.number, tb.number)) return true;
        if (NumberBefore(tb.number, ta.number)) return false;
        return a < b;
    };
    if (order == KeyOrder::ByNumber) {
        std::stable_sort(threads.begin(), threads.end(), byNumber);
    } else if (order == KeyOrder::ByStitches) {
        const std::vector<std::int64_t> counts = chart.StitchCounts();
        // Most stitches first; equal counts fall back to number order. Index 0 of the counts is
        // bare fabric and is never looked up here.
        std::stable_sort(threads.begin(), threads.end(), [&](int a, int b) {
            if (counts[std::size_t(a)] != counts[std::size_t(b)])
                return counts[std::size_t(a)] > counts[std::size_t(b)];
            return byNumber(a, b);
        });
    }
    return threads;
}

namespace {

QColor Rgb(PixelColour c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

// `length` is in stitch widths, turned into cm at the fabric count, then given 1.2 for waste and
// the strands, over 4800 cm a skein. Example: 500 stitches of line on 14 count with 1 strand is
// 109 cm, so 1 skein.
int BackstitchSkeins(double length, int fabricCount, int strands) {
    if (length <= 0) return 0;
    const double cm = length * 2.54 / std::max(1, fabricCount) * 1.2 * std::max(1, strands);
    return std::max(1, int(std::ceil(cm / 4800.0)));
}

QString Decimal(double v) { return QString::number(v, 'f', 1); }
QString Number(std::int64_t v) { return QString::number(v); }

// Where Tables and Palettes are looked for; without a folder in the options, the application's
// own.
QString ProgramFolder(const ChartPrintOptions& o) {
    return o.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : o.programFolder;
}

// Where a chart page's stitches fall on the sheet: corner (column, row) of the chart, in
// stitches, lies at At(column, row) mm. Whatever is drawn over the cells (the grid lines, lines
// between stitch corners) is placed through it.
struct PageGrid {
    QRect cells;
    QRectF box;  // mm
    double cell = 0;
    // Takes fractional columns and rows, so half-stitch positions such as backstitch ends land
    // between corners.
    QPointF At(double column, double row) const {
        return QPointF(box.left() + (column - cells.x()) * cell, box.top() + (row - cells.y()) * cell);
    }
};

// Holds the device, chart and options by reference, so all three must outlive it; PaintChart keeps
// them alive for the whole call.
class Sheets {
public:
    Sheets(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options)
        : device_(device), chart_(chart), o_(options) {
        // Millimetres to device units: at 600 dpi 23.6 units a mm, so an A4 page 4960 units wide
        // is 210 mm.
        dpmm_ = device.logicalDpiX() / 25.4;
        pageW_ = device.width() / dpmm_;
        pageH_ = device.height() / dpmm_;
        plan_ = PlanChartPages(chart, options, pageW_, pageH_);
        counts_ = chart.StitchCounts();
        keyOrder_ = KeyOrderOf(chart, options.keyOrder);
        PaletteKeys keys;
        keys.Load(ProgramFolder(options) + QStringLiteral("/Tables"));
        keys_ = keys.Entries();
        // Key: the sentence and the column heads above, the total and the note below, all clear
        // of the footer.
        const double keyTop = Margin + HeaderHeight + 10 + KeyRow, keyBottom = pageH_ - Margin - FooterHeight - 1;
        // Rows between the column heads and the footer, less two rows kept for the total and the
        // note. On A4: (283 - 31.2 - 12.4) / 6.2 = 38.
        keyRowsPerPage_ = std::max(1, int((keyBottom - keyTop - 2 * KeyRow) / KeyRow));
        keyPages_ = std::max(1, (chart.ThreadCount() + keyRowsPerPage_ - 1) / keyRowsPerPage_);
        // Shared out evenly: no last page with a row or two.
        keyRowsPerPage_ = std::max(1, (chart.ThreadCount() + keyPages_ - 1) / keyPages_);
        previewPages_ = options.stitchedPreview ? 1 : 0;
        // The backstitch threads in their own key after the threads', on pages of their own.
        lineLength_.assign(std::size_t(chart.ThreadCount()) + 1, 0.0);
        // Backstitches naming no thread of the list are left out of lengths, as they are left off
        // the pages.
        for (const Backstitch& b : chart.backstitches)
            if (b.thread >= 1 && b.thread <= chart.ThreadCount())
                lineLength_[std::size_t(b.thread)] += BackstitchLength(b);
        for (int t : keyOrder_)
            if (lineLength_[std::size_t(t)] > 0) lineThreads_.push_back(t);
        const int lineRows = std::max(1, int((keyBottom - keyTop - 2 * KeyRow) / KeyRow));
        // No backstitches means no backstitch key pages at all.
        linePages_ = (int(lineThreads_.size()) + lineRows - 1) / lineRows;
        lineRowsPerPage_ = lineRows;
        // Cover, preview, key, backstitch key, map and chart pages, in the order Paint draws them.
        // ChartPageNumber sums the same parts.
        total_ = 1 + previewPages_ + keyPages_ + linePages_ + 1 + plan_.Pages();
    }

    // The cover goes on the device's first page without newPage; every later page begins with
    // Next. Progress is only reported over the chart pages, as the share of them drawn.
    bool Paint(const std::function<void(float)>& progress, QString* error) {
        if (!p_.begin(&device_)) {
            if (error) *error = QStringLiteral("the pages cannot be drawn");
            return false;
        }
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        Cover();
        if (previewPages_) {
            Next();
            Stitched();
        }
        for (int k = 0; k < keyPages_; ++k) {
            Next();
            Key(k);
        }
        for (int k = 0; k < linePages_; ++k) {
            Next();
            LineKey(k);
        }
        Next();
        Map();
        for (int j = 0; j < plan_.down; ++j)
            for (int i = 0; i < plan_.across; ++i) {
                Next();
                ChartPage(i, j);
                if (progress) progress(float(j * plan_.across + i + 1) / float(plan_.Pages()));
            }
        p_.end();
        return true;
    }

private:
    // Height of a key row in mm.
    static constexpr double KeyRow = 6.2;

    // A text of the options' text table by tag, with `values` filling its places.
    QString T(std::uint16_t tag, const QStringList& values = {}) const { return ChartText(o_.texts, tag, values); }
    double D(double mm) const { return mm * dpmm_; }
    QPointF D(QPointF mm) const { return mm * dpmm_; }
    QRectF R(double x, double y, double w, double h) const { return QRectF(D(x), D(y), D(w), D(h)); }
    QRectF R(const QRectF& mm) const { return R(mm.x(), mm.y(), mm.width(), mm.height()); }
    // Pixel size from mm, at least one pixel, in the same family as the symbols.
    QFont Font(double mm, bool bold = false) const {
        QFont f{QString::fromLatin1(ChartSymbolFamily)};
        f.setPixelSize(std::max(1, int(std::lround(D(mm)))));
        f.setBold(bold);
        // No ligatures: "fi" stays two letters that a search of the PDF finds.
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }
    void Text(double x, double y, double w, double h, const QString& text, double size, int flags = Qt::AlignLeft,
              bool bold = false, QColor ink = Qt::black) {
        p_.setFont(Font(size, bold));
        p_.setPen(ink);
        // Text is centred vertically unless the flags ask for another vertical alignment.
        if (!(flags & Qt::AlignVertical_Mask)) flags |= Qt::AlignVCenter;
        p_.drawText(R(x, y, w, h), flags, text);
    }
    // The footer's page number comes from page_, so it must be counted before anything on the page
    // is drawn.
    void Next() {
        device_.newPage();
        ++page_;
    }
    // An empty title takes the table's default text; a given one has its runs of whitespace
    // collapsed.
    QString Title() const { return chart_.info.Title.isEmpty() ? T(0x6B00) : chart_.info.Title.simplified(); }
    QString PaperName() const { return o_.letter ? QStringLiteral("Letter") : QStringLiteral("A4"); }
    // The thread range's full name ("DMC Stranded Cotton") where the tables know the brand.
    QString FullBrand(const QString& brand) const {
        for (const PaletteKey& k : keys_)
            if (!brand.isEmpty() && brand.compare(k.Brand, Qt::CaseInsensitive) == 0 && !k.FullName.isEmpty())
                return k.FullName;
        return brand;
    }
    std::int64_t AllStitches() const {
        std::int64_t n = 0;
        // From 1: index 0 counts bare fabric cells.
        for (std::size_t t = 1; t < counts_.size(); ++t) n += counts_[t];
        return n;
    }
    void Header(const QString& what) {
        const double w = pageW_ - 2 * Margin;
        // Title on the left in bold, `what` right-aligned; the rule beneath sits 1.5 mm above the
        // header's bottom.
        Text(Margin, Margin, w * 0.55, HeaderHeight - 2, Title(), 4, Qt::AlignLeft, true);
        Text(Margin + w * 0.35, Margin, w * 0.65, HeaderHeight - 2, what, 3.2, Qt::AlignRight);
        p_.setPen(QPen(Qt::black, D(0.3)));
        p_.drawLine(QPointF(D(Margin), D(Margin + HeaderHeight - 1.5)),
                    QPointF(D(pageW_ - Margin), D(Margin + HeaderHeight - 1.5)));
        // Every page drawn with a header gets its footer too; only the cover calls Footer on its
        // own.
        Footer();
    }
    void Footer() {
        const double w = pageW_ - 2 * Margin;
        QStringList right;
        if (!chart_.info.RightsNotice.isEmpty()) right << chart_.info.RightsNotice.simplified();
        right << T(0x6B01, {Number(page_), Number(total_)});
        Text(Margin, pageH_ - Margin - FooterHeight + 1, w, FooterHeight - 1, right.join(QStringLiteral("  \u00B7  ")),
             2.8, Qt::AlignRight, false, QColor(80, 80, 80));
    }

    void Cover() {
        page_ = 1;
        const double w = pageW_ - 2 * Margin;
        double y = Margin + 10;
        p_.setFont(Font(9, true));
        // The title wraps in a box up to 60 mm tall, and its measured height moves y on.
        const QRectF titleBox = p_.boundingRect(R(Margin, y, w, 60), Qt::AlignHCenter | Qt::TextWordWrap, Title());
        p_.setPen(Qt::black);
        p_.drawText(titleBox, Qt::AlignHCenter | Qt::TextWordWrap, Title());
        y += titleBox.height() / dpmm_ + 4;
        // Blank author, rights or web site lines are skipped and take no space.
        for (const QString& text : {chart_.info.Author, chart_.info.RightsNotice, chart_.info.WebSite}) {
            if (text.trimmed().isEmpty()) continue;
            Text(Margin, y, w, 7, text.simplified(), 4.2, Qt::AlignHCenter);
            y += 7;
        }
        y += 4;
        // A preview of the whole chart, one pixel a stitch.
        QImage preview(chart_.width, chart_.height, QImage::Format_RGB32);
        for (int yy = 0; yy < chart_.height; ++yy)
            for (int xx = 0; xx < chart_.width; ++xx) {
                const int t = chart_.At(xx, yy);
                // Opaque alpha added to each colour; bare cells show the fabric colour, and black
                // and white turns each into its grey.
                const QRgb c = 0xFF000000u | (t ? chart_.threads[std::size_t(t - 1)].colour : chart_.fabric);
                preview.setPixel(xx, yy, o_.blackAndWhite ? qRgb(qGray(c), qGray(c), qGray(c)) : c);
            }
        const double boxW = w * 0.7, boxH = std::max(40.0, pageH_ * 0.33);
        // Fits a box 70% of the page's width and a third of its height (at least 40 mm). Example:
        // 200 × 100 stitches on A4 gives min(137.2 / 200, 98 / 100) = 0.686 mm a stitch, a 137 ×
        // 69 mm picture.
        const double scale = std::min(boxW / chart_.width, boxH / chart_.height);
        const QRectF target((pageW_ - chart_.width * scale) / 2, y, chart_.width * scale, chart_.height * scale);
        p_.drawImage(R(target), preview);
        p_.setPen(QPen(Qt::black, D(0.3)));
        p_.drawRect(R(target));
        y += target.height() + 6;

        Text(Margin, y, w, 6,
             T(0x6B02,
               {Number(chart_.width), Number(chart_.height), Number(chart_.ThreadCount()), Number(AllStitches())}),
             3.8, Qt::AlignHCenter, true);
        y += 8;
        Text(Margin, y, w, 5, T(0x6B03), 3.5, Qt::AlignHCenter, true);
        y += 6;
        const double col = w / 2;
        int k = 0;
        for (int c : CoverFabricCounts) {
            // Two columns of fabric counts with count per inch and per cm, then the finished size
            // in cm and in inches. The block moves y on by four rows of 5.5 mm.
            const QString line = T(0x6B04, {Number(c), Decimal(c / 2.54)}) + QStringLiteral(": ") +
                                 T(0x6B05, {Decimal(chart_.width * 2.54 / c), Decimal(chart_.height * 2.54 / c),
                                            Decimal(double(chart_.width) / c), Decimal(double(chart_.height) / c)});
            Text(Margin + (k % 2) * col, y + (k / 2) * 5.5, col, 5, line, 3.1, Qt::AlignHCenter);
            ++k;
        }
        y += 4 * 5.5 + 3;
        // Set when the paper could not give MinPrintedCell to as many stitches as asked.
        if (plan_.perPage < plan_.asked) {
            // The stitches per page asked for do not fit the paper with readable cells.
            Text(Margin, y, w, 6,
                 T(0x6B17, {Number(plan_.asked), PaperName(), Decimal(MinPrintedCell), Number(plan_.perPage)}), 3.2,
                 Qt::AlignHCenter | Qt::TextWordWrap, true, QColor(150, 30, 30));
            y += 7;
        }
        y += 2;
        if (!chart_.info.Notes.trimmed().isEmpty()) {
            const double bottom = pageH_ - Margin - FooterHeight - 2;
            // The notes only go in when more than 10 mm is left above the footer.
            if (bottom - y > 10) {
                p_.setFont(Font(3.3));
                p_.setPen(Qt::black);
                p_.drawText(R(Margin + 10, y, w - 20, bottom - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                            chart_.info.Notes.trimmed());
            }
        }
        Footer();
    }

    // The pattern drawn in stitch pictures on the fabric, as large as the page allows.
    void Stitched() {
        Header(T(0x6B16));
        const double w = pageW_ - 2 * Margin;
        // The bottom stays 12 mm above the footer to leave room for the size line under the
        // picture.
        const double top = Margin + HeaderHeight + 4, bottom = pageH_ - Margin - FooterHeight - 12;
        const double scale = std::min(w / chart_.width, (bottom - top) / chart_.height);
        const QRectF box((pageW_ - chart_.width * scale) / 2, top, chart_.width * scale, chart_.height * scale);
        // Enough pixels for the stitches to show at print resolution, within a few megapixels.
        const int cell = StitchedCellSize(chart_, MaxPreviewPixels);
        QImage picture = StitchedPicture(chart_, ProgramFolder(o_) + QStringLiteral("/Palettes"), cell);
        // A large chart's stitches are too small on paper to show one by one: its blend serves.
        if (picture.width() > MaxPreviewPixels || picture.height() > MaxPreviewPixels)
            picture = picture.scaled(MaxPreviewPixels, MaxPreviewPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (o_.blackAndWhite) picture = picture.convertToFormat(QImage::Format_Grayscale8);
        // The smooth transform is wrapped in save and restore so it does not carry over to later
        // drawing.
        p_.save();
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        p_.drawImage(R(box), picture);
        p_.restore();
        p_.setPen(QPen(QColor(120, 120, 120), D(0.2)));
        p_.drawRect(R(box));
        const int count = o_.fabricCount;
        auto size = [&](double a, double b) { return Decimal(a) + QStringLiteral(" x ") + Decimal(b); };
        Text(Margin, box.bottom() + 2, w, 6,
             T(0x6B18, {Number(count), size(chart_.width * 2.54 / count, chart_.height * 2.54 / count),
                        size(double(chart_.width) / count, double(chart_.height) / count)}),
             3.2, Qt::AlignHCenter);
    }

    void Key(int k) {
        Header(T(0x6B06));
        const double w = pageW_ - 2 * Margin;
        double y = Margin + HeaderHeight + 1;
        // The heading names the order; anything but BySymbol or ByStitches shows the by-number
        // text.
        const std::uint16_t orderTag = o_.keyOrder == KeyOrder::BySymbol     ? 0x6B1C
                                       : o_.keyOrder == KeyOrder::ByStitches ? 0x6B1D
                                                                             : 0x6B1B;
        Text(Margin, y, w, 6, T(0x6B07, {Number(o_.fabricCount), Number(o_.strands)}), 3.1);
        Text(Margin, y, w, 6, T(orderTag), 3.1, Qt::AlignRight, false, QColor(90, 90, 90));
        y += 9;
        // Symbol, brand, number, name, stitches, skeins.
        const double cx[] = {Margin, Margin + 17, Margin + 74, Margin + 92, Margin + w - 38, Margin + w - 14};
        const double cw[] = {15, 55, 16, w - 92 - 40, 22, 14};
        const std::uint16_t heads[] = {0x6B08, 0x6B09, 0x6B0A, 0x6B0B, 0x6B0C, 0x6B0D};
        for (int c = 0; c < 6; ++c)
            Text(cx[c], y, cw[c], KeyRow, T(heads[c]), 3.1, c >= 4 ? Qt::AlignRight : Qt::AlignLeft, true);
        y += KeyRow;
        p_.setPen(QPen(Qt::black, D(0.25)));
        p_.drawLine(QPointF(D(Margin), D(y)), QPointF(D(Margin + w), D(y)));
        const int first = k * keyRowsPerPage_;
        const int last = std::min(chart_.ThreadCount(), first + keyRowsPerPage_);
        bool few = false;
        for (int row = first; row < last; ++row) {
            const int t = keyOrder_[std::size_t(row)];
            const ChartThread& th = chart_.threads[std::size_t(t - 1)];
            const std::int64_t stitches = counts_[std::size_t(t)];
            if ((row - first) % 2 == 1) p_.fillRect(R(Margin, y, w, KeyRow), QColor(242, 242, 242));
            // The swatch is a KeyRow square less 0.6 mm each side; in black and white it is white,
            // so SymbolInk gives black ink.
            const QRectF box = R(cx[0] + 1, y + 0.6, KeyRow - 1.2, KeyRow - 1.2);
            const QColor fill = o_.blackAndWhite ? QColor(Qt::white) : Rgb(th.colour);
            p_.fillRect(box, fill);
            p_.setPen(QPen(Qt::black, D(0.2)));
            p_.drawRect(box);
            // box is already in device units, so the symbol is 80% of the swatch's height.
            p_.setFont(ChartSymbolFont(int(std::lround(box.height() * 0.8))));
            p_.setPen(SymbolInk(fill));
            p_.drawText(box, Qt::AlignCenter, ChartSymbol(t));
            if (!o_.blackAndWhite) {
                // The colour on its own beside the symbol, for matching threads by eye.
                p_.fillRect(R(cx[0] + KeyRow + 0.5, y + 0.6, 4, KeyRow - 1.2), Rgb(th.colour));
            }
            p_.setFont(Font(3.1));
            const QFontMetricsF metrics(p_.font());
            // Brand and name are cut with an ellipsis to their column's width in device units.
            // These metrics match the font Text sets.
            Text(cx[1], y, cw[1], KeyRow, metrics.elidedText(FullBrand(th.brand), Qt::ElideRight, D(cw[1])), 3.1);
            Text(cx[2], y, cw[2], KeyRow, th.number, 3.1, Qt::AlignLeft, true);
            Text(cx[3], y, cw[3], KeyRow, metrics.elidedText(th.name, Qt::ElideRight, D(cw[3])), 3.1);
            // Threads under FewStitches are marked with a star and bold, and the star note goes
            // under the key.
            const bool isFew = stitches < FewStitches;
            few = few || isFew;
            Text(cx[4], y, cw[4], KeyRow, (isFew ? QStringLiteral("* ") : QString()) + Number(stitches), 3.1,
                 Qt::AlignRight, isFew);
            Text(cx[5], y, cw[5], KeyRow, Number(Skeins(stitches, o_.fabricCount, o_.strands)), 3.1, Qt::AlignRight);
            y += KeyRow;
        }
        // The total and the note only go on the last key page.
        if (k + 1 < keyPages_) return;
        // The total under the last row.
        p_.setPen(QPen(Qt::black, D(0.25)));
        p_.drawLine(QPointF(D(Margin), D(y)), QPointF(D(Margin + w), D(y)));
        std::int64_t skeins = 0;
        for (int t = 1; t <= chart_.ThreadCount(); ++t)
            skeins += Skeins(counts_[std::size_t(t)], o_.fabricCount, o_.strands);
        Text(Margin, y, w, KeyRow, T(0x6B0E, {Number(chart_.ThreadCount()), Number(AllStitches()), Number(skeins)}),
             3.1, Qt::AlignRight, true);
        y += KeyRow;
        bool anyFew = few;
        // Checked across all threads, so the note appears even when the few-stitch rows were on
        // earlier pages.
        for (int t = 1; t <= chart_.ThreadCount(); ++t) anyFew = anyFew || counts_[std::size_t(t)] < FewStitches;
        if (anyFew) Text(Margin, y, w, KeyRow, T(0x6B0F, {Number(FewStitches)}), 2.9, Qt::AlignLeft);
    }

    // The backstitch threads: a short line of the thread's colour, the thread, the length of its
    // lines on the fabric and the skeins.
    void LineKey(int k) {
        Header(T(0x6B1E));
        const double w = pageW_ - 2 * Margin;
        double y = Margin + HeaderHeight + 1;
        Text(Margin, y, w, 6, T(0x6B1F, {Number(o_.backstitchStrands), Number(o_.fabricCount)}), 3.1);
        y += 9;
        const double cx[] = {Margin, Margin + 17, Margin + 74, Margin + 92, Margin + w - 38, Margin + w - 14};
        const double cw[] = {15, 55, 16, w - 92 - 40, 22, 14};
        // The first column holds a sample line rather than a symbol, so it has no heading.
        const QString heads[] = {QString(), T(0x6B09), T(0x6B0A), T(0x6B0B), T(0x6B20), T(0x6B0D)};
        for (int c = 0; c < 6; ++c)
            Text(cx[c], y, cw[c], KeyRow, heads[c], 3.1, c >= 4 ? Qt::AlignRight : Qt::AlignLeft, true);
        y += KeyRow;
        p_.setPen(QPen(Qt::black, D(0.25)));
        p_.drawLine(QPointF(D(Margin), D(y)), QPointF(D(Margin + w), D(y)));
        const int first = k * lineRowsPerPage_;
        const int last = std::min(int(lineThreads_.size()), first + lineRowsPerPage_);
        for (int row = first; row < last; ++row) {
            const int t = lineThreads_[std::size_t(row)];
            const ChartThread& th = chart_.threads[std::size_t(t - 1)];
            const double length = lineLength_[std::size_t(t)];
            if ((row - first) % 2 == 1) p_.fillRect(R(Margin, y, w, KeyRow), QColor(242, 242, 242));
            const QLineF sample(D(QPointF(cx[0] + 1.5, y + KeyRow / 2)), D(QPointF(cx[0] + 13, y + KeyRow / 2)));
            // Colour 0 draws the sample in black for black-and-white printing.
            DrawLine(sample, o_.blackAndWhite ? 0 : th.colour, 0.8);
            p_.setFont(Font(3.1));
            const QFontMetricsF metrics(p_.font());
            Text(cx[1], y, cw[1], KeyRow, metrics.elidedText(FullBrand(th.brand), Qt::ElideRight, D(cw[1])), 3.1);
            Text(cx[2], y, cw[2], KeyRow, th.number, 3.1, Qt::AlignLeft, true);
            Text(cx[3], y, cw[3], KeyRow, metrics.elidedText(th.name, Qt::ElideRight, D(cw[3])), 3.1);
            // Length in cm: stitch widths at the fabric count, with no allowance for waste.
            Text(cx[4], y, cw[4], KeyRow, Decimal(length * 2.54 / std::max(1, o_.fabricCount)), 3.1, Qt::AlignRight);
            Text(cx[5], y, cw[5], KeyRow, Number(BackstitchSkeins(length, o_.fabricCount, o_.backstitchStrands)), 3.1,
                 Qt::AlignRight);
            y += KeyRow;
        }
    }

    // A backstitch line `width` mm wide in `colour`; a light thread gets a dark edge so that it
    // shows on the fabric and over pale symbols.
    void DrawLine(const QLineF& line, PixelColour colour, double width) {
        const QColor c = Rgb(colour);
        // The dark pen is 0.3 mm wider, so it shows 0.15 mm on each side. White (lightness 255)
        // gets the edge; mid grey (128, 128, 128) does not.
        if (c.lightness() > 150) {
            p_.setPen(QPen(QColor(50, 50, 50), D(width + 0.3), Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(line);
        }
        p_.setPen(QPen(c, D(width), Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(line);
    }

    // The backstitches over the symbols, cut at the page's grid: a line across a page edge
    // shows its part on every page it crosses.
    void Backstitches(const PageGrid& grid) {
        if (chart_.backstitches.empty()) return;
        p_.save();
        // The clip stops lines at the page's cells, and a line beyond the page is cut off there.
        p_.setClipRect(R(grid.box));
        p_.setRenderHint(QPainter::Antialiasing);
        // A fifth of a cell, kept to 0.35..1.2 mm: 3 mm cells give 0.6 mm lines.
        const double width = std::clamp(grid.cell * 0.2, 0.35, 1.2);
        for (const Backstitch& b : chart_.backstitches) {
            if (b.thread < 1 || b.thread > chart_.ThreadCount()) continue;
            // Backstitch ends are in half stitches, so an odd value falls in the middle of a cell.
            const QLineF line(D(grid.At(b.x1 / 2.0, b.y1 / 2.0)), D(grid.At(b.x2 / 2.0, b.y2 / 2.0)));
            DrawLine(line, o_.blackAndWhite ? 0 : chart_.threads[std::size_t(b.thread - 1)].colour, width);
        }
        p_.restore();
    }

    // Pages before the chart pages plus this page's place among them, so the last chart page is
    // total_.
    int ChartPageNumber(int i, int j) const {
        return 1 + previewPages_ + keyPages_ + linePages_ + 1 + j * plan_.across + i + 1;
    }

    // The pages drawn over a faded picture of the chart, at the chart's proportions.
    void Map() {
        Header(T(0x6B10));
        const double w = pageW_ - 2 * Margin;
        Text(Margin, Margin + HeaderHeight + 1, w, 5,
             T(0x6B11, {Number(plan_.Pages()), Number(plan_.across), Number(plan_.down)}), 3.1);
        Text(Margin, Margin + HeaderHeight + 6, w, 5,
             T(0x6B12, {Number(plan_.columns), Number(plan_.rows), Number(plan_.overlap)}), 3.1);
        Text(Margin, Margin + HeaderHeight + 11, w, 5, T(0x6B1A), 3.1);
        const double top = Margin + HeaderHeight + 19;
        const double h = pageH_ - top - Margin - FooterHeight - 4;
        // Fits the chart below the three lines of text, leaving 4 mm above the footer.
        const double scale = std::min(w / chart_.width, h / chart_.height);
        const QRectF chartBox(Margin + (w - chart_.width * scale) / 2, top, chart_.width * scale,
                              chart_.height * scale);
        QImage faded(chart_.width, chart_.height, QImage::Format_RGB32);
        for (int yy = 0; yy < chart_.height; ++yy)
            for (int xx = 0; xx < chart_.width; ++xx) {
                const int t = chart_.At(xx, yy);
                // Bare cells are white here; each colour is moved three quarters of the way to
                // white.
                QColor c = t ? Rgb(chart_.threads[std::size_t(t - 1)].colour) : QColor(Qt::white);
                if (o_.blackAndWhite) c = QColor(qGray(c.rgb()), qGray(c.rgb()), qGray(c.rgb()));
                faded.setPixel(xx, yy,
                               qRgb((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4));
            }
        p_.drawImage(R(chartBox), faded);
        for (int j = 0; j < plan_.down; ++j)
            for (int i = 0; i < plan_.across; ++i) {
                // Each chart page's cells as a rectangle in the map; overlapping pages overlap in
                // the map too.
                const QRect c = plan_.Cells(chart_, i, j);
                const QRectF r = R(chartBox.x() + c.x() * scale, chartBox.y() + c.y() * scale, c.width() * scale,
                                   c.height() * scale);
                p_.setPen(QPen(Qt::black, D(0.4)));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(r);
                // The label gives the page number in the document and the page's first and last
                // column and row, counted from 1.
                const QString label = T(0x6B13, {Number(ChartPageNumber(i, j))}) + QLatin1Char('\n') +
                                      QStringLiteral("%1-%2 / %3-%4")
                                          .arg(c.left() + 1)
                                          .arg(c.right() + 1)
                                          .arg(c.top() + 1)
                                          .arg(c.bottom() + 1);
                // As large as fits the page's box, within reason.
                p_.setFont(Font(5, true));
                const QRectF need = p_.boundingRect(QRectF(0, 0, D(500), D(500)), Qt::AlignCenter, label);
                // Measured at 5 mm, the label is scaled to fill at most 85% of the box's width and
                // 70% of its height. The size is then kept to 1.2..5 mm; a label needing 20 mm in
                // a 10 mm box gets 0.425, so 2.1 mm.
                const double fit = std::min(r.width() * 0.85 / need.width(), r.height() * 0.7 / need.height());
                p_.setFont(Font(std::clamp(5 * fit, 1.2, 5.0), true));
                p_.drawText(r, Qt::AlignCenter, label);
            }
        // The middle of the chart.
        p_.setPen(QPen(QColor(200, 0, 0), D(0.3), Qt::DashLine));
        // Dashed red lines through the middle of the chart box, the chart's centre column and row.
        p_.drawLine(D(QPointF(chartBox.center().x(), chartBox.top())),
                    D(QPointF(chartBox.center().x(), chartBox.bottom())));
        p_.drawLine(D(QPointF(chartBox.left(), chartBox.center().y())),
                    D(QPointF(chartBox.right(), chartBox.center().y())));
    }

    void ChartPage(int i, int j) {
        PageGrid grid;
        grid.cells = plan_.Cells(chart_, i, j);
        grid.box = ChartPageGrid(plan_, grid.cells);
        grid.cell = plan_.cell;
        // Numbers the page among the chart pages, not the document, with its column and row range
        // from 1.
        Header(T(0x6B14, {Number(j * plan_.across + i + 1), Number(plan_.Pages())}) + QStringLiteral("  \u00B7  ") +
               T(0x6B15, {Number(grid.cells.left() + 1), Number(grid.cells.right() + 1), Number(grid.cells.top() + 1),
                          Number(grid.cells.bottom() + 1)}));
        // Backstitches go over the cells; the frame, repeat bars, numbers and arrows come after,
        // outside or on the edge of the grid.
        Cells(grid);
        Backstitches(grid);
        Frame(grid);
        RepeatBars(grid, i, j);
        Numbers(grid);
        CentreArrows(grid);
    }

    // The stitches, each thread's symbol a character of the symbol font at the middle of its cell.
    void Cells(const PageGrid& grid) {
        ChartPaintStyle style;
        // Black and white shows symbols only, with no fills; otherwise colours and symbols
        // together.
        style.look = o_.blackAndWhite ? ChartLook::Symbols : ChartLook::Both;
        style.blackAndWhite = o_.blackAndWhite;
        style.thinLine = D(0.12);
        style.heavyLine = D(0.4);
        // Origin and cell size are in device units here, as PaintChartCells needs.
        PaintChartCells(p_, chart_, grid.cells, D(grid.box.topLeft()), D(grid.cell), style);
    }

    void Frame(const PageGrid& grid) {
        p_.setPen(QPen(Qt::black, D(0.4)));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(R(grid.box));
    }

    // Grey bars along the rows and columns that repeat the page before.
    void RepeatBars(const PageGrid& grid, int i, int j) {
        // Bars 0.8 mm thick lie 0.2 mm outside the grid. For a page after the first in its row
        // they span the repeated columns above and below. For a page after the first row they span
        // the repeated rows at the sides.
        if (plan_.overlap <= 0) return;
        const QColor repeat(170, 170, 170);
        const double o = plan_.overlap * grid.cell, b = grid.box.bottom(), r = grid.box.right();
        if (i > 0) {
            p_.fillRect(R(grid.box.left(), grid.box.top() - 1.0, o, 0.8), repeat);
            p_.fillRect(R(grid.box.left(), b + 0.2, o, 0.8), repeat);
        }
        if (j > 0) {
            p_.fillRect(R(grid.box.left() - 1.0, grid.box.top(), 0.8, o), repeat);
            p_.fillRect(R(r + 0.2, grid.box.top(), 0.8, o), repeat);
        }
    }

    // Column and row numbers at every tenth line, on all four sides, beyond the arrows.
    void Numbers(const PageGrid& grid) {
        // Numbers are 80% of a cell, kept to 1.8..2.4 mm, and sit beyond the arrows by their
        // length plus 0.5 mm.
        const double size = std::clamp(grid.cell * 0.8, 1.8, 2.4);
        const double gap = ArrowLength + 0.5;
        const QRectF& g = grid.box;
        for (int x = grid.cells.left(); x <= grid.cells.right() + 1; ++x) {
            if (x % 10 != 0 || x == 0) continue;
            const double at = grid.At(x, 0).x();
            Text(at - 6, g.top() - EdgeBand, 12, EdgeBand - gap, Number(x), size, Qt::AlignHCenter | Qt::AlignBottom);
            Text(at - 6, g.bottom() + gap, 12, EdgeBand - gap, Number(x), size, Qt::AlignHCenter | Qt::AlignTop);
        }
        for (int y = grid.cells.top(); y <= grid.cells.bottom() + 1; ++y) {
            if (y % 10 != 0 || y == 0) continue;
            const double at = grid.At(0, y).y();
            Text(g.left() - SideBand, at - 3, SideBand - gap, 6, Number(y), size, Qt::AlignRight);
            Text(g.right() + gap, at - 3, SideBand - gap, 6, Number(y), size, Qt::AlignLeft);
        }
    }

    // Arrows on all four sides pointing at the chart's middle column and row.
    void CentreArrows(const PageGrid& grid) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        // In stitches; an odd width puts the middle inside a cell, as 75.5 for 151 stitches.
        const double cx = chart_.width / 2.0, cy = chart_.height / 2.0;
        const QRectF& g = grid.box;
        // Only pages whose cells, right edge included, reach the middle column get the arrows
        // above and below.
        if (cx >= grid.cells.left() && cx <= grid.cells.right() + 1) {
            const double x = grid.At(cx, 0).x();
            Arrow(x, g.top() - 0.2, 0, -1);
            Arrow(x, g.bottom() + 0.2, 0, 1);
        }
        if (cy >= grid.cells.top() && cy <= grid.cells.bottom() + 1) {
            const double y = grid.At(0, cy).y();
            Arrow(g.left() - 0.2, y, -1, 0);
            Arrow(g.right() + 0.2, y, 1, 0);
        }
        p_.setBrush(Qt::NoBrush);
    }

    // A triangle whose tip is at (x, y) (mm) and whose base lies towards (dx, dy).
    void Arrow(double x, double y, int dx, int dy) {
        const double l = ArrowLength, s = 1.2;
        QPolygonF t;
        // The base is `ArrowLength` mm from the tip in the direction (dx, dy), 1.2 mm to either
        // side. With (0, -1) the corners are (x ± 1.2, y - 2.2), an arrow above the grid pointing
        // down at it.
        t << D(QPointF(x, y)) << D(QPointF(x + dx * l - dy * s, y + dy * l - dx * s))
          << D(QPointF(x + dx * l + dy * s, y + dy * l + dx * s));
        p_.drawPolygon(t);
    }

    QPagedPaintDevice& device_;
    const Chart& chart_;
    const ChartPrintOptions& o_;
    QPainter p_;
    double dpmm_ = 1, pageW_ = 0, pageH_ = 0;
    ChartPagePlan plan_;
    std::vector<std::int64_t> counts_;
    std::vector<int> keyOrder_;
    std::vector<PaletteKey> keys_;
    // page_ is the page being drawn, from 1, as the footer shows it.
    int keyRowsPerPage_ = 1, keyPages_ = 1, previewPages_ = 0, total_ = 0, page_ = 1;
    // Indexed by thread number; index 0 stays 0.
    std::vector<double> lineLength_;  // stitches of backstitch per thread 0..N
    std::vector<int> lineThreads_;    // the threads with backstitches, in the key's order
    int linePages_ = 0, lineRowsPerPage_ = 1;
};

}  // namespace

bool PaintChart(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options,
                const std::function<void(float)>& progress, QString* error) {
    // An empty chart is refused before any page is begun, since the cover and map divide by its
    // width and height.
    if (chart.width <= 0 || chart.height <= 0) {
        if (error) *error = QStringLiteral("the chart has no stitches");
        return false;
    }
    Sheets sheets(device, chart, options);
    return sheets.Paint(progress, error);
}

bool WriteChartPdf(const QString& path, const Chart& chart, const ChartPrintOptions& options,
                   const std::function<void(float)>& progress, QString* error) {
    QByteArray bytes;
    {
        // The inner scope ends the PDF writer and the buffer before the bytes are read on.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4));
        // No device margins: the sheet is the whole page, and the Margin constants place
        // everything on it.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // 600 dpi gives about 23.6 device units a mm for the pages' sizes.
        pdf.setResolution(600);
        pdf.setTitle(chart.info.Title);
        pdf.setCreator(QStringLiteral("Brindlewax Pic"));
        // A failed painting returns with its error and nothing is written.
        if (!PaintChart(pdf, chart, options, progress, error)) return false;
    }
    // Qt's writer sets only the title and the creator; the author and the subject are added.
    PdfDocumentInfo info;
    info.title = chart.info.Title.simplified();
    info.author = chart.info.Author.simplified();
    // The subject is a table text filled with the chart's width, height and thread count.
    info.subject =
        ChartText(options.texts, 0x6B19,
                  {QString::number(chart.width), QString::number(chart.height), QString::number(chart.ThreadCount())});
    info.creator = QStringLiteral("Brindlewax Pic");
    info.producer = QStringLiteral("Brindlewax Pic");
    AddPdfDocumentInfo(bytes, info);

    // The document is made in memory, then written whole through a temporary and a rename.
    return WriteFileBytes(path, bytes, error);
}

}  // namespace bw

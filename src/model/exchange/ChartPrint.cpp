#include "model/exchange/ChartPrint.h"

#include <QBuffer>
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
#include "model/exchange/ChartSymbols.h"
#include "model/files/SafeFiles.h"

namespace bw {

int Skeins(std::int64_t stitches, int fabricCount, int strands) {
    if (stitches <= 0) return 0;
    const double side = 2.54 / std::max(1, fabricCount);       // cm
    const double perStitch = (2 * std::sqrt(2.0) + 2) * side;  // cm of one strand
    const double needed = double(stitches) * perStitch * std::max(1, strands) * 1.2;
    return std::max(1, int(std::ceil(needed / (800.0 * 6))));
}

namespace {

// Sheet layout in millimetres.
constexpr double Margin = 12;
constexpr double HeaderHeight = 9;
constexpr double FooterHeight = 7;
constexpr double NumberBand = 9;  // row and column numbers left of and above the grid
constexpr double MarkBand = 4;    // centre marks right of and below the grid

double GridCell(const ChartPrintOptions& o, double pageWidth) {
    const int per = std::clamp(o.perPage, MinStitchesPerPage, MaxStitchesPerPage);
    return (pageWidth - 2 * Margin - NumberBand - MarkBand) / per;
}

}  // namespace

QRect ChartPagePlan::Cells(const Chart& chart, int i, int j) const {
    const int x = i * (columns - overlap), y = j * (rows - overlap);
    return QRect(x, y, columns, rows).intersected(QRect(0, 0, chart.width, chart.height));
}

ChartPagePlan PlanChartPages(const Chart& chart, const ChartPrintOptions& options, double pageWidth,
                             double pageHeight) {
    ChartPagePlan plan;
    const double cell = GridCell(options, pageWidth);
    plan.columns = std::clamp(options.perPage, MinStitchesPerPage, MaxStitchesPerPage);
    const double gridHeight = pageHeight - 2 * Margin - HeaderHeight - FooterHeight - NumberBand - MarkBand;
    plan.rows = std::max(MinStitchesPerPage, int(std::floor(gridHeight / cell + 1e-9)));
    plan.overlap = std::clamp(options.overlap, 0, MinStitchesPerPage / 2);
    auto pages = [&](int size, int per) {
        if (size <= per) return 1;
        const int step = per - plan.overlap;
        return 1 + (size - per + step - 1) / step;
    };
    plan.across = pages(chart.width, plan.columns);
    plan.down = pages(chart.height, plan.rows);
    // As many pages, evenly filled: no last page with a sliver of the chart.
    auto even = [&](int size, int count) {
        return std::max(1, (size - plan.overlap + count - 1) / count + plan.overlap);
    };
    if (plan.across > 1) plan.columns = std::min(plan.columns, even(chart.width, plan.across));
    if (plan.down > 1) plan.rows = std::min(plan.rows, even(chart.height, plan.down));
    return plan;
}

namespace {

QColor Rgb(PixelColour c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

QString Decimal(double v) { return QString::number(v, 'f', 1); }

class Sheets {
public:
    Sheets(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options)
        : device_(device), chart_(chart), o_(options) {
        dpmm_ = device.logicalDpiX() / 25.4;
        pageW_ = device.width() / dpmm_;
        pageH_ = device.height() / dpmm_;
        plan_ = PlanChartPages(chart, options, pageW_, pageH_);
        counts_ = chart.StitchCounts();
        keyRowsPerPage_ = std::max(1, int((pageH_ - 2 * Margin - HeaderHeight - FooterHeight - 22) / KeyRow));
        keyPages_ = std::max(1, (chart.ThreadCount() + keyRowsPerPage_ - 1) / keyRowsPerPage_);
        total_ = 1 + keyPages_ + 1 + plan_.across * plan_.down;
    }

    bool Paint(const std::function<void(float)>& progress, QString* error) {
        if (!p_.begin(&device_)) {
            if (error) *error = QStringLiteral("the pages cannot be drawn");
            return false;
        }
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        Cover();
        for (int k = 0; k < keyPages_; ++k) {
            Next();
            Key(k);
        }
        Next();
        Map();
        for (int j = 0; j < plan_.down; ++j)
            for (int i = 0; i < plan_.across; ++i) {
                Next();
                ChartPage(i, j);
                if (progress) progress(float(j * plan_.across + i + 1) / float(plan_.across * plan_.down));
            }
        p_.end();
        return true;
    }

private:
    static constexpr double KeyRow = 6.5;

    double D(double mm) const { return mm * dpmm_; }
    QRectF R(double x, double y, double w, double h) const { return QRectF(D(x), D(y), D(w), D(h)); }
    QFont Font(double mm, bool bold = false) const {
        QFont f{QString::fromLatin1(ChartSymbolFamily)};
        f.setPixelSize(std::max(1, int(std::lround(D(mm)))));
        f.setBold(bold);
        return f;
    }
    void Text(double x, double y, double w, double h, const QString& text, double size, int flags = Qt::AlignLeft,
              bool bold = false, QColor ink = Qt::black) {
        p_.setFont(Font(size, bold));
        p_.setPen(ink);
        if (!(flags & Qt::AlignVertical_Mask)) flags |= Qt::AlignVCenter;
        p_.drawText(R(x, y, w, h), flags, text);
    }
    void Next() {
        device_.newPage();
        ++page_;
    }
    QString Title() const {
        return chart_.info.Title.isEmpty() ? QStringLiteral("Untitled chart") : chart_.info.Title.simplified();
    }
    void Header(const QString& what) {
        const double w = pageW_ - 2 * Margin;
        Text(Margin, Margin, w * 0.6, HeaderHeight - 2, Title(), 4, Qt::AlignLeft, true);
        Text(Margin + w * 0.4, Margin, w * 0.6, HeaderHeight - 2, what, 3.2, Qt::AlignRight);
        p_.setPen(QPen(Qt::black, D(0.3)));
        p_.drawLine(QPointF(D(Margin), D(Margin + HeaderHeight - 1.5)),
                    QPointF(D(pageW_ - Margin), D(Margin + HeaderHeight - 1.5)));
        Footer();
    }
    void Footer() {
        const double w = pageW_ - 2 * Margin;
        QStringList right;
        if (!chart_.info.RightsNotice.isEmpty()) right << chart_.info.RightsNotice.simplified();
        right << QStringLiteral("page %1 of %2").arg(page_).arg(total_);
        Text(Margin, pageH_ - Margin - FooterHeight + 1, w, FooterHeight - 1, right.join(QStringLiteral("  ·  ")), 2.8,
             Qt::AlignRight, false, QColor(80, 80, 80));
    }

    void Cover() {
        page_ = 1;
        const double w = pageW_ - 2 * Margin;
        double y = Margin + 10;
        p_.setFont(Font(9, true));
        const QRectF titleBox = p_.boundingRect(R(Margin, y, w, 60), Qt::AlignHCenter | Qt::TextWordWrap, Title());
        p_.setPen(Qt::black);
        p_.drawText(titleBox, Qt::AlignHCenter | Qt::TextWordWrap, Title());
        y += titleBox.height() / dpmm_ + 4;
        const std::pair<const char*, QString> lines[] = {
            {"", chart_.info.Author}, {"", chart_.info.RightsNotice}, {"", chart_.info.WebSite}};
        for (const auto& [label, text] : lines) {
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
                const PixelColour c = t && !o_.blackAndWhite ? chart_.threads[std::size_t(t - 1)].colour
                                      : t                    ? 0x404040
                                                             : chart_.fabric;
                preview.setPixel(xx, yy, 0xFF000000u | c);
            }
        const double boxW = w * 0.7, boxH = std::max(40.0, pageH_ * 0.33);
        const double scale = std::min(boxW / chart_.width, boxH / chart_.height);
        const QRectF target((pageW_ - chart_.width * scale) / 2, y, chart_.width * scale, chart_.height * scale);
        p_.drawImage(R(target.x(), target.y(), target.width(), target.height()), preview);
        p_.setPen(QPen(Qt::black, D(0.3)));
        p_.drawRect(R(target.x(), target.y(), target.width(), target.height()));
        y += target.height() + 6;

        std::int64_t stitches = 0;
        for (std::size_t t = 1; t < counts_.size(); ++t) stitches += counts_[t];
        Text(Margin, y, w, 6,
             QStringLiteral("%1 x %2 stitches  ·  %3 threads  ·  %4 stitches in all")
                 .arg(chart_.width)
                 .arg(chart_.height)
                 .arg(chart_.ThreadCount())
                 .arg(stitches),
             3.8, Qt::AlignHCenter, true);
        y += 8;
        Text(Margin, y, w, 5, QStringLiteral("Finished size"), 3.5, Qt::AlignHCenter, true);
        y += 6;
        const double col = w / 2;
        int k = 0;
        for (int c : CoverFabricCounts) {
            const QString line = QStringLiteral("%1 count (%2 per cm): %3 x %4 cm, %5 x %6 in")
                                     .arg(c)
                                     .arg(Decimal(c / 2.54))
                                     .arg(Decimal(chart_.width * 2.54 / c), Decimal(chart_.height * 2.54 / c),
                                          Decimal(double(chart_.width) / c), Decimal(double(chart_.height) / c));
            Text(Margin + (k % 2) * col, y + (k / 2) * 5.5, col, 5, line, 3.1, Qt::AlignHCenter);
            ++k;
        }
        y += 4 * 5.5 + 5;
        if (!chart_.info.Notes.trimmed().isEmpty()) {
            const double bottom = pageH_ - Margin - FooterHeight - 2;
            if (bottom - y > 10) {
                p_.setFont(Font(3.3));
                p_.setPen(Qt::black);
                p_.drawText(R(Margin + 10, y, w - 20, bottom - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                            chart_.info.Notes.trimmed());
            }
        }
        Footer();
    }

    void Key(int k) {
        Header(QStringLiteral("Thread key"));
        const double w = pageW_ - 2 * Margin;
        double y = Margin + HeaderHeight + 2;
        Text(Margin, y, w, 6,
             QStringLiteral("%1 threads. Skeins for %2-count fabric with %3 strands (8 m skeins of six strands).")
                 .arg(chart_.ThreadCount())
                 .arg(o_.fabricCount)
                 .arg(o_.strands),
             3.2);
        y += 9;
        // Symbol, brand, number, name, stitches, skeins.
        const double cx[] = {Margin, Margin + 18, Margin + 42, Margin + 64, Margin + w - 42, Margin + w - 16};
        const double cw[] = {16, 23, 21, w - 42 - 64 - 2, 24, 16};
        const char* heads[] = {"Symbol", "Brand", "Number", "Name", "Stitches", "Skeins"};
        for (int c = 0; c < 6; ++c)
            Text(cx[c], y, cw[c], KeyRow, QLatin1String(heads[c]), 3.2, c >= 4 ? Qt::AlignRight : Qt::AlignLeft, true);
        y += KeyRow;
        p_.setPen(QPen(Qt::black, D(0.25)));
        p_.drawLine(QPointF(D(Margin), D(y)), QPointF(D(Margin + w), D(y)));
        const int first = k * keyRowsPerPage_ + 1;
        const int last = std::min(chart_.ThreadCount(), first + keyRowsPerPage_ - 1);
        for (int t = first; t <= last; ++t) {
            const ChartThread& th = chart_.threads[std::size_t(t - 1)];
            if ((t - first) % 2 == 1) p_.fillRect(R(Margin, y, w, KeyRow), QColor(242, 242, 242));
            const QRectF box = R(cx[0] + 1, y + 0.6, KeyRow - 1.2, KeyRow - 1.2);
            const QColor fill = o_.blackAndWhite ? QColor(Qt::white) : Rgb(th.colour);
            p_.fillRect(box, fill);
            p_.setPen(QPen(Qt::black, D(0.2)));
            p_.drawRect(box);
            p_.setFont(ChartSymbolFont(int(std::lround(box.height() * 0.8))));
            p_.setPen(SymbolInk(fill));
            p_.drawText(box, Qt::AlignCenter, ChartSymbol(t));
            if (!o_.blackAndWhite) {
                // The colour on its own beside the symbol, for matching threads by eye.
                p_.fillRect(R(cx[0] + KeyRow + 0.5, y + 0.6, 4, KeyRow - 1.2), Rgb(th.colour));
            }
            Text(cx[1], y, cw[1], KeyRow, th.brand, 3.2);
            Text(cx[2], y, cw[2], KeyRow, th.number, 3.2, Qt::AlignLeft, true);
            p_.setFont(Font(3.2));
            const QString name = QFontMetricsF(p_.font()).elidedText(th.name, Qt::ElideRight, D(cw[3]));
            Text(cx[3], y, cw[3], KeyRow, name, 3.2);
            Text(cx[4], y, cw[4], KeyRow, QString::number(counts_[std::size_t(t)]), 3.2, Qt::AlignRight);
            Text(cx[5], y, cw[5], KeyRow, QString::number(Skeins(counts_[std::size_t(t)], o_.fabricCount, o_.strands)),
                 3.2, Qt::AlignRight);
            y += KeyRow;
        }
    }

    int ChartPageNumber(int i, int j) const { return 1 + keyPages_ + 1 + j * plan_.across + i + 1; }

    void Map() {
        Header(QStringLiteral("Page map"));
        const double w = pageW_ - 2 * Margin;
        const double top = Margin + HeaderHeight + 12;
        const double h = pageH_ - top - Margin - FooterHeight - 6;
        Text(Margin, Margin + HeaderHeight + 2, w, 6,
             QStringLiteral("The chart on %1 pages (%2 across, %3 down), %4 x %5 stitches each, with %6 rows and "
                            "columns repeated where pages meet.")
                 .arg(plan_.across * plan_.down)
                 .arg(plan_.across)
                 .arg(plan_.down)
                 .arg(plan_.columns)
                 .arg(plan_.rows)
                 .arg(plan_.overlap),
             3.1);
        const double scale = std::min(w / chart_.width, h / chart_.height);
        const double left = Margin + (w - chart_.width * scale) / 2;
        p_.fillRect(R(left, top, chart_.width * scale, chart_.height * scale), QColor(235, 235, 235));
        for (int j = 0; j < plan_.down; ++j)
            for (int i = 0; i < plan_.across; ++i) {
                const QRect c = plan_.Cells(chart_, i, j);
                const QRectF r = R(left + c.x() * scale, top + c.y() * scale, c.width() * scale, c.height() * scale);
                p_.setPen(QPen(Qt::black, D(0.4)));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(r);
                const double size = std::clamp(std::min(r.width() / 10, r.height() / 4) / dpmm_, 1.5, 5.0);
                p_.setFont(Font(size, true));
                p_.drawText(r, Qt::AlignCenter,
                            QStringLiteral("page %1\n%2-%3 / %4-%5")
                                .arg(ChartPageNumber(i, j))
                                .arg(c.left() + 1)
                                .arg(c.right() + 1)
                                .arg(c.top() + 1)
                                .arg(c.bottom() + 1));
            }
    }

    void ChartPage(int i, int j) {
        const QRect cells = plan_.Cells(chart_, i, j);
        Header(QStringLiteral("chart %1 of %2  ·  columns %3-%4, rows %5-%6")
                   .arg(j * plan_.across + i + 1)
                   .arg(plan_.across * plan_.down)
                   .arg(cells.left() + 1)
                   .arg(cells.right() + 1)
                   .arg(cells.top() + 1)
                   .arg(cells.bottom() + 1));
        const double cell = GridCell(o_, pageW_);
        const double gx = Margin + NumberBand, gy = Margin + HeaderHeight + NumberBand;
        ChartPaintStyle style;
        style.look = o_.blackAndWhite ? ChartLook::Symbols : ChartLook::Both;
        style.blackAndWhite = o_.blackAndWhite;
        style.thinLine = D(0.12);
        style.heavyLine = D(0.4);
        PaintChartCells(p_, chart_, cells, QPointF(D(gx), D(gy)), D(cell), style);
        p_.setPen(QPen(Qt::black, D(0.4)));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(R(gx, gy, cells.width() * cell, cells.height() * cell));

        // Grey bars mark what the page before repeats.
        const QColor repeat(190, 190, 190);
        if (i > 0 && plan_.overlap > 0) p_.fillRect(R(gx, gy - 1.6, plan_.overlap * cell, 1.2), repeat);
        if (j > 0 && plan_.overlap > 0) p_.fillRect(R(gx - 1.6, gy, 1.2, plan_.overlap * cell), repeat);

        // Numbers at every tenth line.
        const double size = std::clamp(cell * 0.75, 1.8, 2.6);
        for (int x = cells.left(); x <= cells.right() + 1; ++x)
            if (x % 10 == 0 && x > 0)
                Text(gx + (x - cells.left()) * cell - 6, gy - NumberBand, 12, NumberBand - 3.2, QString::number(x),
                     size, Qt::AlignHCenter | Qt::AlignBottom);
        for (int y = cells.top(); y <= cells.bottom() + 1; ++y)
            if (y % 10 == 0 && y > 0)
                Text(gx - NumberBand, gy + (y - cells.top()) * cell - 3, NumberBand - 3.2, 6, QString::number(y), size,
                     Qt::AlignRight);

        // Centre marks: triangles pointing at the middle column and row.
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        const double cxm = chart_.width / 2.0, cym = chart_.height / 2.0;
        const double gridW = cells.width() * cell, gridH = cells.height() * cell;
        if (cxm >= cells.left() && cxm <= cells.right() + 1) {
            const double x = gx + (cxm - cells.left()) * cell;
            Triangle(x, gy + gridH + 0.3, 0, 1);
            Triangle(x, gy - 0.3, 0, -1);
        }
        if (cym >= cells.top() && cym <= cells.bottom() + 1) {
            const double y = gy + (cym - cells.top()) * cell;
            Triangle(gx + gridW + 0.3, y, 1, 0);
            Triangle(gx - 0.3, y, -1, 0);
        }
        p_.setBrush(Qt::NoBrush);
    }

    // A triangle whose tip is at (x, y) and which points against (dx, dy).
    void Triangle(double x, double y, int dx, int dy) {
        const double l = 2.6, s = 1.4;
        QPolygonF t;
        t << QPointF(D(x), D(y)) << QPointF(D(x + dx * l - dy * s), D(y + dy * l - dx * s))
          << QPointF(D(x + dx * l + dy * s), D(y + dy * l + dx * s));
        p_.drawPolygon(t);
    }

    QPagedPaintDevice& device_;
    const Chart& chart_;
    const ChartPrintOptions& o_;
    QPainter p_;
    double dpmm_ = 1, pageW_ = 0, pageH_ = 0;
    ChartPagePlan plan_;
    std::vector<std::int64_t> counts_;
    int keyRowsPerPage_ = 1, keyPages_ = 1, total_ = 0, page_ = 1;
};

}  // namespace

bool PaintChart(QPagedPaintDevice& device, const Chart& chart, const ChartPrintOptions& options,
                const std::function<void(float)>& progress, QString* error) {
    if (chart.width <= 0 || chart.height <= 0) {
        if (error) *error = QStringLiteral("the chart has no stitches");
        return false;
    }
    Sheets sheets(device, chart, options);
    return sheets.Paint(progress, error);
}

bool WriteChartPdf(const QString& path, const Chart& chart, const ChartPrintOptions& options,
                   const std::function<void(float)>& progress, QString* error) {
    // The document is made in memory, then written whole through a temporary and a rename.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    bool ok;
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        pdf.setTitle(chart.info.Title);
        pdf.setCreator(QStringLiteral("Brindlewax Pic"));
        ok = PaintChart(pdf, chart, options, progress, error);
    }
    if (!ok) return false;
    file.close();
    return WriteFileBytes(path, bytes, error);
}

}  // namespace bw

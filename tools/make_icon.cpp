// Draws the application icons: for the program, a red heart of cross stitches on cream fabric in
// a wooden embroidery hoop, with a needle and its thread; for the companion viewer, the same
// heart as a printed chart, a sheet with its grid, coloured squares and heavy tenth lines.
// Writes the scalable SVG and PNGs of the usual sizes from the same drawing; the small sizes
// leave out the fine parts and draw each stitch as a square, which reads better than a cross of
// one or two pixels.
//
// make_icon OUT_FOLDER NAME [chart]  ->  OUT_FOLDER/NAME.svg and OUT_FOLDER/<size>/NAME.png
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr double Canvas = 256.0;

// One drawing, played both into an SVG text and onto a QPainter.
class Pen {
public:
    explicit Pen(QPainter* painter) : painter_(painter) {}

    QString Svg() const { return svg_; }

    void Circle(double cx, double cy, double r, const char* fill) {
        svg_ += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                    .arg(cx)
                    .arg(cy)
                    .arg(r)
                    .arg(QLatin1String(fill));
        if (!painter_) return;
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(QColor(QLatin1String(fill)));
        painter_->drawEllipse(QPointF(cx, cy), r, r);
    }

    void Ring(double cx, double cy, double r, double width, const char* colour) {
        svg_ += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" stroke-width=\"%5\"/>\n")
                    .arg(cx)
                    .arg(cy)
                    .arg(r)
                    .arg(QLatin1String(colour))
                    .arg(width);
        if (!painter_) return;
        painter_->setPen(QPen(QColor(QLatin1String(colour)), width));
        painter_->setBrush(Qt::NoBrush);
        painter_->drawEllipse(QPointF(cx, cy), r, r);
    }

    void Rect(double x, double y, double w, double h, double radius, const char* fill) {
        svg_ += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                    .arg(x)
                    .arg(y)
                    .arg(w)
                    .arg(h)
                    .arg(radius)
                    .arg(QLatin1String(fill));
        if (!painter_) return;
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(QColor(QLatin1String(fill)));
        painter_->drawRoundedRect(QRectF(x, y, w, h), radius, radius);
    }

    void Line(double x1, double y1, double x2, double y2, double width, const char* colour) {
        svg_ += QStringLiteral(
                    "  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                    "stroke-linecap=\"round\"/>\n")
                    .arg(x1)
                    .arg(y1)
                    .arg(x2)
                    .arg(y2)
                    .arg(QLatin1String(colour))
                    .arg(width);
        if (!painter_) return;
        painter_->setPen(QPen(QColor(QLatin1String(colour)), width, Qt::SolidLine, Qt::RoundCap));
        painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    // A cubic curve from (x0, y0) through the control points to (x3, y3), stroked.
    void Curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, double width,
               const char* colour) {
        svg_ += QStringLiteral(
                    "  <path d=\"M %1 %2 C %3 %4 %5 %6 %7 %8\" fill=\"none\" stroke=\"%9\" stroke-width=\"%10\" "
                    "stroke-linecap=\"round\"/>\n")
                    .arg(x0)
                    .arg(y0)
                    .arg(x1)
                    .arg(y1)
                    .arg(x2)
                    .arg(y2)
                    .arg(x3)
                    .arg(y3)
                    .arg(QLatin1String(colour))
                    .arg(width);
        if (!painter_) return;
        QPainterPath path(QPointF(x0, y0));
        path.cubicTo(QPointF(x1, y1), QPointF(x2, y2), QPointF(x3, y3));
        painter_->setPen(QPen(QColor(QLatin1String(colour)), width, Qt::SolidLine, Qt::RoundCap));
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPath(path);
    }

    void Polygon(const QList<QPointF>& points, const char* fill) {
        QString list;
        for (const QPointF& p : points) list += QStringLiteral("%1,%2 ").arg(p.x()).arg(p.y());
        svg_ += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(list.trimmed(), QLatin1String(fill));
        if (!painter_) return;
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(QColor(QLatin1String(fill)));
        painter_->drawPolygon(QPolygonF(points));
    }

private:
    QPainter* painter_;
    QString svg_;
};

// The heart, row by row on the stitch grid: X is a stitch.
constexpr const char* Heart[] = {
    ".XX...XX.",  //
    "XXXX.XXXX",  //
    "XXXXXXXXX",  //
    "XXXXXXXXX",  //
    ".XXXXXXX.",  //
    "..XXXXX..",  //
    "...XXX...",  //
    "....X....",
};
constexpr int HeartColumns = 9;
constexpr int HeartRows = 8;

constexpr double Cx = 128, Cy = 134;  // the hoop's centre
constexpr double Cell = 18;           // one stitch on the 256 canvas
constexpr double GridLeft = Cx - HeartColumns * Cell / 2;
constexpr double GridTop = Cy - HeartRows * Cell / 2 - 4;

// The thread colour of a stitch: light towards the upper left, dark towards the lower right.
const char* StitchColour(int column, int row) {
    const bool edgeRight = column + 1 >= HeartColumns || Heart[row][column + 1] != 'X';
    const bool edgeBottom = row + 1 >= HeartRows || Heart[row + 1][column] != 'X';
    if (edgeRight || edgeBottom) return "#a3182c";
    if ((row <= 2 && column <= 2) || (row == 1 && column >= 5 && column <= 6)) return "#f26b6b";
    return "#d9283c";
}

void Draw(Pen& pen, bool detailed) {
    // The hoop: a dark outer edge, the wooden band and its light inner edge, the brass clamp.
    pen.Circle(Cx, Cy, 122, "#7a4a22");
    pen.Circle(Cx, Cy, 116, "#c98a4b");
    pen.Circle(Cx, Cy, detailed ? 102 : 104, "#e7b57a");
    if (detailed) {
        pen.Rect(Cx - 13, 2, 26, 24, 5, "#7a4a22");
        pen.Rect(Cx - 9, 6, 18, 16, 3, "#e0b04c");
        pen.Line(Cx - 5, 14, Cx + 5, 14, 3, "#a87a22");
    }
    // The fabric with its weave holes at the stitch corners.
    pen.Circle(Cx, Cy, detailed ? 97 : 99, "#fbf4e4");
    if (detailed) {
        for (int row = -5; row <= HeartRows + 5; ++row)
            for (int column = -5; column <= HeartColumns + 5; ++column) {
                const double x = GridLeft + column * Cell, y = GridTop + row * Cell;
                const double dx = x - Cx, dy = y - Cy;
                if (dx * dx + dy * dy < 88.0 * 88.0) pen.Circle(x, y, 1.6, "#e3d3b3");
            }
    }
    // The stitches: two diagonals each, the upper one from lower left to upper right.
    for (int row = 0; row < HeartRows; ++row)
        for (int column = 0; column < HeartColumns; ++column) {
            if (Heart[row][column] != 'X') continue;
            const double x = GridLeft + column * Cell, y = GridTop + row * Cell;
            const char* colour = StitchColour(column, row);
            if (detailed) {
                const double in = 3.2, w = 5.2;
                pen.Line(x + in, y + in, x + Cell - in, y + Cell - in, w, "#8c1426");
                pen.Line(x + in, y + Cell - in, x + Cell - in, y + in, w, colour);
            } else {
                pen.Rect(x + 0.5, y + 0.5, Cell - 1, Cell - 1, 2, colour);
            }
        }
    if (!detailed) return;
    // The needle lying across the lower right, its thread running back to the last stitch.
    const double tipX = 218, tipY = 236, eyeX = 150, eyeY = 176;
    pen.Curve(GridLeft + 5 * Cell - 2, GridTop + 8 * Cell - 2, 140, 222, 118, 196, eyeX + 6, eyeY + 4, 5, "#d9283c");
    pen.Polygon({QPointF(eyeX - 6, eyeY + 3), QPointF(eyeX + 2, eyeY - 6), QPointF(tipX, tipY)}, "#6f7784");
    pen.Polygon({QPointF(eyeX - 3, eyeY + 1), QPointF(eyeX + 1, eyeY - 3), QPointF(tipX - 2, tipY - 2)}, "#d6dce4");
    pen.Line(eyeX - 1.5, eyeY - 0.5, eyeX + 3, eyeY + 4, 2.4, "#3b414a");
}

// The chart: a sheet with a folded corner, the heart's cells coloured on a grid whose every
// fifth line is heavy, and the thread key's swatches along the foot of the sheet.
void DrawChart(Pen& pen, bool detailed) {
    constexpr double left = 34, top = 14, width = 188, height = 228, fold = 36;
    // The sheet's outline, then the sheet a little inside it.
    const auto sheet = [&](double in) {
        return QList<QPointF>{QPointF(left + in, top + 8), QPointF(left + 8, top + in),
                              QPointF(left + width - fold, top + in), QPointF(left + width - in, top + fold),
                              QPointF(left + width - in, top + height - 8), QPointF(left + width - 8, top + height - in),
                              QPointF(left + 8, top + height - in), QPointF(left + in, top + height - 8)};
    };
    pen.Polygon(sheet(0), "#a89f8c");
    pen.Polygon(sheet(detailed ? 3 : 6), "#fdfcf8");
    pen.Polygon({QPointF(left + width - fold, top), QPointF(left + width - fold, top + fold),
                 QPointF(left + width, top + fold)},
                "#d9d2c0");
    constexpr double cell = 16, gridLeft = left + (width - 11 * cell) / 2, gridTop = top + 40;
    for (int row = 0; row < HeartRows; ++row)
        for (int column = 0; column < HeartColumns; ++column)
            if (Heart[row][column] == 'X')
                pen.Rect(gridLeft + (column + 1) * cell, gridTop + (row + 1) * cell, cell, cell, 0,
                         StitchColour(column, row));
    if (detailed) {
        for (int i = 0; i <= 10; ++i) {
            const bool heavy = i % 5 == 0;
            const char* colour = heavy ? "#3a3a3a" : "#9a9a9a";
            const double w = heavy ? 2.2 : 0.9;
            pen.Line(gridLeft + i * cell, gridTop, gridLeft + i * cell, gridTop + 10 * cell, w, colour);
            pen.Line(gridLeft, gridTop + i * cell, gridLeft + 10 * cell, gridTop + i * cell, w, colour);
        }
        for (int i = 0; i < 3; ++i) {
            const char* colours[] = {"#f26b6b", "#d9283c", "#a3182c"};
            pen.Rect(gridLeft + i * 36, gridTop + 10 * cell + 12, 12, 12, 2, colours[i]);
            pen.Line(gridLeft + i * 36 + 17, gridTop + 10 * cell + 18, gridLeft + i * 36 + 28, gridTop + 10 * cell + 18,
                     3, "#9a9a9a");
        }
        pen.Line(left + 22, top + 22, left + 110, top + 22, 5, "#5a5a5a");
    }
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(text.toUtf8()) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool chart = argc == 4 && QLatin1String(argv[3]) == QLatin1String("chart");
    if (argc != 3 && !chart) {
        std::fputs("usage: make_icon OUT_FOLDER NAME [chart]\n", stderr);
        return 2;
    }
    const auto draw = [chart](Pen& pen, bool detailed) { chart ? DrawChart(pen, detailed) : Draw(pen, detailed); };
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    Pen svg(nullptr);
    draw(svg, true);
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                             "viewBox=\"0 0 256 256\">\n") +
                         svg.Svg() + QStringLiteral("</svg>\n");
    if (!QDir().mkpath(out) || !WriteText(out + QLatin1Char('/') + name + QStringLiteral(".svg"), text)) {
        std::fprintf(stderr, "make_icon: cannot write into %s\n", argv[1]);
        return 1;
    }

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / Canvas, size / Canvas);
        Pen pen(&painter);
        draw(pen, size >= 48);
        painter.end();
        const QString folder = out + QStringLiteral("/%1x%1").arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "make_icon: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}

/*
 * Reads shape text files into LoadedShape points, lists a folder's shape files under their names
 * in a language, places a loaded shape around a selection's centre, and writes a free-hand
 * selection back as a user's shape file. Reading goes through Items, which yields one line at a
 * time, and the small number readers. ReadShape reports the position where reading stopped, and
 * ParseShape and LoadShape start from a reset shape. Saving chains FreeShapeNumber, ShapeFileText
 * and WriteFileBytes.
 */
#include "model/extras/Shapes.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/Ansi.h"
#include "base/Shared.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// Shape files are a few lines; a larger file is read no further than this.
constexpr qint64 MaxShapeFileBytes = 1 << 20;
// Counts are 16-bit numbers.
constexpr double MaxCount = 32767;

// The file's items: its lines, without their line ends and leading blanks.
class Items {
public:
    // Splits on '\n' and drops a '\r' before it, so CRLF and LF files read alike. A text ending in
    // a line end yields no empty last line, because the remaining view is empty by then.
    explicit Items(QByteArrayView text) {
        for (QByteArrayView rest = text; !rest.isEmpty();) {
            const qsizetype end = rest.indexOf('\n');
            QByteArrayView line = end < 0 ? rest : rest.first(end);
            rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
            if (line.endsWith('\r')) line.chop(1);
            lines_.push_back(FromAnsi(line));
        }
    }
    // The next item; false at the end of the file.
    bool Next(QString& item) {
        if (next_ >= lines_.size()) return false;
        item = lines_[next_++];
        qsizetype i = 0;
        while (i < item.size() && (item[i] == QLatin1Char(' ') || item[i] == QLatin1Char('\t'))) ++i;
        item = item.mid(i);
        return true;
    }
    std::size_t Left() const { return lines_.size() - next_; }

private:
    std::vector<QString> lines_;
    std::size_t next_ = 0;
};

// A number at the start of `text` as the leading-number reader takes it; false when the text
// does not start with one (optional sign, then digits with at most one decimal point).
bool ReadNumber(const QString& text, double& value) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) ++i;
    // Only an optional sign and an optional '.' may come before the first ASCII digit, so "-.5"
    // passes and ".-5" or "x1" fail before LeadingNumber is asked.
    if (i >= text.size() || !text[i].isDigit() || text[i].unicode() >= 128) return false;
    value = LeadingNumber(text);
    return std::isfinite(value);
}

bool ReadCount(Items& items, int lowest, int& count) {
    QString item;
    double v = 0;
    // The range is checked on the double before the cast, so the cast cannot overflow; a
    // fractional count such as "2.7" is truncated to 2.
    if (!items.Next(item) || !ReadNumber(item, v) || v < lowest || v > MaxCount) return false;
    count = static_cast<int>(v);
    return count >= lowest;
}

// The two numbers around `separator` of a point line.
bool ReadPair(const QString& line, QChar separator, double& a, double& b) {
    const qsizetype at = line.indexOf(separator);
    // Splits at the first separator only: "0.5<90" gives 0.5 and 90.
    return at >= 0 && ReadNumber(line.left(at), a) && ReadNumber(line.mid(at + 1), b);
}

constexpr double Pi = 3.1415926;  // the decimal the shape files were made with

QByteArray ReadStart(const QString& path, bool& opened) {
    QByteArray bytes;
    // At most MaxShapeFileBytes of the file are read. `opened` is true only for a regular file
    // that could be opened.
    opened = ReadFileHead(path, MaxShapeFileBytes, bytes);
    return bytes;
}

// -1 when the whole shape was read, otherwise the failure position.
int ReadShape(QByteArrayView text, int mx, int my, LoadedShape& shape) {
    // The layout is: a count n of name lines, the n name lines (skipped here), the kind line, a
    // point count m of at least 1, then m point lines.
    Items items(text);
    int n = 0;
    if (!ReadCount(items, 0, n)) return 1;
    QString item;
    for (int i = 1; i <= n; ++i)
        if (!items.Next(item)) return i;
    if (!items.Next(item)) return n + 1;
    const QString kind = item.trimmed();
    ShapeKind k = ShapeKind::None;
    if (kind.compare(QLatin1String("POLAR"), Qt::CaseInsensitive) == 0) k = ShapeKind::Polar;
    else if (kind.compare(QLatin1String("RELATIVE"), Qt::CaseInsensitive) == 0) k = ShapeKind::Relative;
    else return n + 1;
    int m = 0;
    if (!ReadCount(items, 1, m)) return n + 1;
    // Never more room than the file has lines for.
    std::vector<ShapePoint> points;
    // m may be as large as 32767 however short the file is, so the reservation is capped by the
    // lines actually left.
    points.reserve(std::min<std::size_t>(static_cast<std::size_t>(m), items.Left()));
    for (int i = 1; i <= m; ++i) {
        double a = 0, b = 0;
        if (!items.Next(item) || !ReadPair(item, k == ShapeKind::Polar ? QLatin1Char('<') : QLatin1Char(';'), a, b))
            return n + 1 + i;
        ShapePoint p;
        if (k == ShapeKind::Polar) {
            // Polar: with mx = my = 1, the line "0.5<90" gives s0 = 1, s1 close to 0 and s2 close
            // to 1. Doubling maps the file's radius 0.5 to 1.
            p.s0 = static_cast<float>(2 * a);
            p.s1 = static_cast<float>(mx * std::cos(b * Pi / 180));
            p.s2 = static_cast<float>(my * std::sin(b * Pi / 180));
        } else {
            // Relative points are running sums of the offsets. With mx = my = 1, the lines "0.5;0"
            // and "0;0.5" give (1,0) and then (1,1).
            const ShapePoint before = points.empty() ? ShapePoint() : points.back();
            p.s1 = static_cast<float>(before.s1 + 2.0 * mx * a);
            p.s2 = static_cast<float>(before.s2 + 2.0 * my * b);
        }
        if (!std::isfinite(p.s0) || !std::isfinite(p.s1) || !std::isfinite(p.s2)) return n + 1 + i;
        points.push_back(p);
    }
    // The shape is assigned only here, after every point was read. On failure it keeps the empty
    // points that ParseShape reset it to.
    shape.kind = k;
    shape.points = std::move(points);
    return -1;
}

}  // namespace

bool ParseShape(QByteArrayView text, int mx, int my, LoadedShape& shape, int* failedAt) {
    shape = LoadedShape();
    shape.mx = mx;
    shape.my = my;
    const int at = ReadShape(text, mx, my, shape);
    // Success (-1) is reported as position 0.
    if (failedAt) *failedAt = std::max(at, 0);
    return at < 0;
}

bool LoadShape(const QString& path, int mx, int my, LoadedShape& shape, int* failedAt) {
    bool opened = false;
    const QByteArray text = ReadStart(path, opened);
    if (opened) return ParseShape(text, mx, my, shape, failedAt);
    // An unopened file still leaves a reset shape carrying the mirror factors, as ParseShape
    // would.
    shape = LoadedShape();
    shape.mx = mx;
    shape.my = my;
    if (failedAt) *failedAt = 0;
    return false;
}

QString ShapeDisplayName(QByteArrayView text, const QString& fileName, const QString& code) {
    Items items(text);
    int n = 0;
    // Only the first n name lines are searched, with a case-sensitive prefix. A file that could
    // not be read yields empty text, so the count fails and the file name in parentheses is used.
    if (ReadCount(items, 0, n)) {
        const QString prefix = code + QLatin1Char(':');
        QString line;
        for (int i = 0; i < n && items.Next(line); ++i)
            if (line.startsWith(prefix)) return line.mid(3).trimmed();
    }
    return QLatin1Char('(') + fileName + QLatin1Char(')');
}

std::vector<ShapeEntry> ListShapes(const QString& folder, ShapeSet set, const QString& languageCode) {
    std::vector<ShapeEntry> out;
    const QString pattern = set == ShapeSet::Program ? QStringLiteral("_*.txt") : QStringLiteral("@*.txt");
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name)) {
        bool opened = false;
        const QByteArray text = ReadStart(folder + QLatin1Char('/') + name, opened);
        // A file that cannot be read is still listed, under its file name in parentheses.
        out.push_back({ShapeDisplayName(text, name, languageCode), name});
    }
    return out;
}

std::vector<QPointF> ShapePoints(const LoadedShape& shape, QPointF p1, QPointF p2) {
    const double dx = p1.x() - p2.x(), dy = p1.y() - p2.y();
    // For example, p1 = (100,100) and p2 = (110,100) give r = 10. The relative point (1,1) is then
    // placed at (110, 90), because y is subtracted: the file's y axis points up and the view's
    // points down.
    const auto r = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    std::vector<QPointF> out;
    out.reserve(shape.points.size());
    for (const ShapePoint& s : shape.points) {
        if (shape.kind == ShapeKind::Polar) out.emplace_back(p1.x() + r * s.s0 * s.s1, p1.y() - r * s.s0 * s.s2);
        else out.emplace_back(p1.x() + r * s.s1, p1.y() - r * s.s2);
    }
    return out;
}

QString FormatShapeNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    char buffer[64];
    // "%.14e" gives one digit before the point and fourteen after it, i.e. fifteen significant
    // digits, rounded by snprintf.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // d.dddddddddddddde[+-]XX: fifteen digits and the exponent.
    const QString s = QString::fromLatin1(buffer);
    const bool negative = s.startsWith(QLatin1Char('-'));
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString digits = s.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(QLatin1Char('.'));
    const int exponent = s.mid(e + 1).toInt();
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    // Also covers -0.0, whose digits are all zeros, so no sign is written.
    if (digits.isEmpty()) return QStringLiteral("0");
    // For 0.25 the text is "2.50000000000000e-01": the digits trim to "25", the exponent is -1,
    // point is 0, and the result is ".25". For 12.5 the digits "125" with point 2 give "12.5";
    // 1500 gives "15" with point 4, and zeros are padded to "1500".
    const int point = exponent + 1;  // digits before the decimal point
    QString out;
    if (point <= 0) out = QLatin1Char('.') + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size()) out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return negative ? QLatin1Char('-') + out : out;
}

// Pads to three digits: 7 gives "@007.txt".
QString UserShapeFileName(int number) { return QStringLiteral("@%1.txt").arg(number, 3, 10, QLatin1Char('0')); }

QByteArray ShapeFileText(const std::vector<QPoint>& points, int number, QString* why) {
    const std::size_t k = points.size();
    if (k < 3) {
        if (why) *why = QStringLiteral("a shape needs at least three points");
        return {};
    }
    int minX = 10000, minY = 10000, maxX = 0, maxY = 0;
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    // The larger side of the bounding box is the unit, so the shape keeps its aspect. scale is
    // rounded through float before use.
    const int span = std::max(maxX - minX, maxY - minY);
    if (span <= 0) {
        if (why) *why = QStringLiteral("the points of the selection lie on one spot");
        return {};
    }
    const double scale = static_cast<float>(1.0 / span);
    // "5" is the count of the five name lines that follow, and k + 1 counts the k point lines plus
    // the closing line back to the first point.
    QStringList lines = {QStringLiteral("5"),
                         QStringLiteral("en:My shape %1").arg(number),
                         QStringLiteral("fr:Ma forme %1").arg(number),
                         QStringLiteral("it:Mia forma %1").arg(number),
                         QStringLiteral("de:Meine Form %1").arg(number),
                         QStringLiteral("es:Mi forma %1").arg(number),
                         QStringLiteral("Relative"),
                         QString::number(k + 1)};
    auto pair = [](double a, double b) { return FormatShapeNumber(a) + QLatin1Char(';') + FormatShapeNumber(b); };
    const QPoint& first = points.front();
    // The first point is given as its offset from the box centre, and every later line as the
    // offset from the previous point, with y negated. For (0,0), (10,0), (10,10): span 10, scale
    // 0.1, and the lines are "-.5;.5", "1;0", "0;-1" and the closing "-1;1". Since ReadShape
    // doubles these offsets, the half-span becomes 1.
    lines << pair((first.x() - (minX + maxX) * 0.5) * scale, ((minY + maxY) * 0.5 - first.y()) * scale);
    for (std::size_t i = 1; i < k; ++i)
        lines << pair(scale * (points[i].x() - points[i - 1].x()), scale * (points[i - 1].y() - points[i].y()));
    const QPoint& last = points.back();
    lines << pair(scale * (first.x() - last.x()), scale * (last.y() - first.y()));
    return ToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

int FreeShapeNumber(const QString& folder) {
    for (int n = 1; n <= 255; ++n)
        if (!QFile::exists(folder + QLatin1Char('/') + UserShapeFileName(n))) return n;
    return 0;
}

int SaveShape(const QString& folder, const std::vector<QPoint>& points, QString* why) {
    const int number = FreeShapeNumber(folder);
    const QByteArray text = ShapeFileText(points, number, why);
    // An empty text means ShapeFileText refused the points and has already set `why`.
    if (text.isEmpty()) return -1;
    const QString path = folder + QLatin1Char('/') + UserShapeFileName(number);
    if (!WriteFileBytes(path, text, why)) return -1;
    return number;
}

}  // namespace bw

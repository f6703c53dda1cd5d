// The shape library: shape files (text; POLAR points as radius < angle, RELATIVE points as
// x ; y offsets), their listing by language, the loaded shape with its mirror factors, the shape
// points of a selection, and the saving of a free-hand selection as a user's shape.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

namespace bw {

enum class ShapeKind : int { None = 0, Polar = 1, Relative = 2 };

// S(i, 0..2): POLAR 2 x radius, mx cos(angle), my sin(angle); RELATIVE (unused), 2 mx X(i),
// 2 my Y(i) with (X(i), Y(i)) the point's running position. The file's unit 0.5 becomes 1, the
// radius set by the selection's second click.
struct ShapePoint {
    float s0 = 0, s1 = 0, s2 = 0;
    bool operator==(const ShapePoint&) const = default;
};

struct LoadedShape {
    ShapeKind kind = ShapeKind::None;
    std::vector<ShapePoint> points;
    int mx = 1, my = 1;  // the dialog's mirror factors
};

// Reads a shape file's text with the mirror factors. False on failure, with `failedAt` the
// position at which reading failed: 1..n the name line being read (1 also for an unreadable
// count of names), n + 1 the kind or the number of points, n + 1 + i point line i; `shape` then
// holds no points.
bool ParseShape(QByteArrayView text, int mx, int my, LoadedShape& shape, int* failedAt = nullptr);
// The same for a file; a file that cannot be opened fails at position 0.
bool LoadShape(const QString& path, int mx, int my, LoadedShape& shape, int* failedAt = nullptr);

// The program's shapes are the files "_*.txt" of the Shapes folder, the user's "@*.txt".
enum class ShapeSet { Program = 0, User = 1 };

struct ShapeEntry {
    QString displayName;
    QString fileName;  // the name within the Shapes folder
};
// The name of a shape file's text in the language `code` ("en", "fr", ...): the text after the
// first name line that starts with code + ":", trimmed; "(" + file name + ")" when none does.
QString ShapeDisplayName(QByteArrayView text, const QString& fileName, const QString& code);
// Every shape file of the set in `folder`, in the folder's (name) order.
std::vector<ShapeEntry> ListShapes(const QString& folder, ShapeSet set, const QString& languageCode);

// The shape's points placed by a selection: centre `p1`, and `p2` on the scale circle (r is the
// distance between them, a 32-bit float).
std::vector<QPointF> ShapePoints(const LoadedShape& shape, QPointF p1, QPointF p2);

// A value as a shape file holds it: rounded to 15 significant digits, trailing zeros removed,
// "." as decimal point, no zero before it (.25, -.5), no exponent; zero is "0".
QString FormatShapeNumber(double value);

// The text of a user's shape made from free-hand points (view pixels, at least three) with the
// number `number` in its names; empty with `why` set when the points span no box (all on one
// spot).
QByteArray ShapeFileText(const std::vector<QPoint>& points, int number, QString* why = nullptr);
// The first number 1..255 whose file "@NNN.txt" is not in `folder`; 0 when all are.
int FreeShapeNumber(const QString& folder);
// Saves the points as the user's shape "@NNN.txt" (whole file or nothing). Returns N (0..255),
// or -1 with `why` when nothing was written.
int SaveShape(const QString& folder, const std::vector<QPoint>& points, QString* why = nullptr);
QString UserShapeFileName(int number);

}  // namespace bw

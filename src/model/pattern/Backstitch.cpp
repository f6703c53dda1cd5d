/*
 * Handles backstitch lines whose endpoints are in half-stitch units, where a grid of width w has
 * positions 0..2w. It checks whether lines fit, measures them in cells, widens cell ranges to take
 * them in, and shifts or drops lines. It renumbers their threads and encodes them in a "BST1"
 * format: a 4-byte count, then five 16-bit little-endian values per line. Decoding checks every
 * line against a 999 x 999 grid and thread numbers 1..255, and replaces the list only when all
 * lines pass.
 */
#include "model/pattern/Backstitch.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr int GridSide = 999;
bool PointFits(int x, int y, int width, int height) { return x >= 0 && y >= 0 && x <= 2 * width && y <= 2 * height; }

void Put16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
// The value is read as unsigned, so a negative number written by Put16 comes back as 65535 or
// similar and then fails BackstitchFits.
int Get16(QByteArrayView b, qsizetype at) { return int(std::uint8_t(b[at])) | (int(std::uint8_t(b[at + 1])) << 8); }
}  // namespace

bool BackstitchFits(const Backstitch& b, int width, int height) {
    // Both ends must lie on the grid, and the line must have nonzero length.
    return PointFits(b.x1, b.y1, width, height) && PointFits(b.x2, b.y2, width, height) &&
           (b.x1 != b.x2 || b.y1 != b.y2);
}

// Dividing by two converts half units to cells: (0,0) to (2,2) gives 2.83 / 2, about 1.41 cells.
double BackstitchLength(const Backstitch& b) { return std::hypot(b.x2 - b.x1, b.y2 - b.y1) / 2.0; }

void WidenToBackstitches(const BackstitchList& lines, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) {
    if (lines.empty()) return;
    // Cells [first, last] hold the point at half stitch h when 2 (first - 1) <= h <= 2 last.
    const auto widen = [](int h, int& first, int& last, bool& empty) {
        if (empty) {
            // For h = 5 (inside cell 3), first = last = 3. For h = 4 (the line between cells 2 and
            // 3), first = 3 and last = 2, an empty range that atLeastOne repairs later.
            first = h / 2 + 1;
            last = (h + 1) / 2;
            empty = false;
        } else {
            first = std::min(first, h / 2 + 1);
            last = std::max(last, (h + 1) / 2);
        }
    };
    // A range that comes in empty (first > last) is replaced by the first point rather than merged
    // with.
    bool noColumns = firstColumn > lastColumn, noRows = firstRow > lastRow;
    for (const Backstitch& b : lines) {
        widen(b.x1, firstColumn, lastColumn, noColumns);
        widen(b.x2, firstColumn, lastColumn, noColumns);
        widen(b.y1, firstRow, lastRow, noRows);
        widen(b.y2, firstRow, lastRow, noRows);
    }
    // A line along a grid line alone holds no cell yet: it takes the one after it (before it on
    // the last line of the grid).
    const auto atLeastOne = [](int& first, int& last) {
        if (last >= first) return;
        // On row line h = 0, first = 1 and last = 0 become 1..1. On h = 1998, first = 1000 exceeds
        // 999, so the range becomes 999..999.
        if (first <= GridSide) last = first;
        else first = last;
    };
    atLeastOne(firstColumn, lastColumn);
    atLeastOne(firstRow, lastRow);
}

void MoveBackstitches(BackstitchList& lines, int columns, int rows, int width, int height) {
    for (Backstitch& b : lines) {
        // One column or row is two half units.
        b.x1 += 2 * columns;
        b.x2 += 2 * columns;
        b.y1 += 2 * rows;
        b.y2 += 2 * rows;
    }
    // Lines with an endpoint off the new grid are removed, not clipped.
    std::erase_if(lines, [&](const Backstitch& b) { return !BackstitchFits(b, width, height); });
}

void RenumberBackstitches(BackstitchList& lines, const std::vector<int>& renumber) {
    for (Backstitch& b : lines)
        b.thread = b.thread >= 0 && b.thread < int(renumber.size()) ? renumber[std::size_t(b.thread)] : 0;
    std::erase_if(lines, [](const Backstitch& b) { return b.thread <= 0; });
}

void ReplaceBackstitchThread(BackstitchList& lines, int from, int to) {
    for (Backstitch& b : lines)
        if (b.thread == from) b.thread = to;
    // A `to` of 0 or less deletes every line of `from`.
    std::erase_if(lines, [](const Backstitch& b) { return b.thread <= 0; });
}

QByteArray EncodeBackstitches(const BackstitchList& lines) {
    QByteArray out("BST1");
    const auto n = std::uint32_t(lines.size());
    for (int i = 0; i < 4; ++i) out.append(char((n >> (8 * i)) & 0xFF));
    for (const Backstitch& b : lines)
        for (const int v : {b.x1, b.y1, b.x2, b.y2, b.thread}) Put16(out, v);
    return out;
}

bool DecodeBackstitches(QByteArrayView bytes, BackstitchList& lines, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < 8 || bytes.first(4) != QByteArrayView("BST1"))
        return fail(QStringLiteral("not a backstitch list"));
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t(std::uint8_t(bytes[4 + i])) << (8 * i);
    // The cap is checked first, so the size computed on the next line cannot overflow. Bytes
    // beyond the n records are ignored.
    if (n > std::uint32_t(MaxBackstitches)) return fail(QStringLiteral("too many backstitches: %1").arg(n));
    if (bytes.size() < 8 + qsizetype(n) * 10) return fail(QStringLiteral("the backstitch list is cut short"));
    BackstitchList read;
    read.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const qsizetype at = 8 + qsizetype(i) * 10;
        Backstitch b{Get16(bytes, at), Get16(bytes, at + 2), Get16(bytes, at + 4), Get16(bytes, at + 6),
                     Get16(bytes, at + 8)};
        // The check uses the largest grid, 999, rather than a pattern's own size.
        if (!BackstitchFits(b, GridSide, GridSide) || b.thread < 1 || b.thread > 255)
            return fail(QStringLiteral("backstitch %1 is off the grid").arg(i + 1));
        read.push_back(b);
    }
    lines = std::move(read);
    return true;
}

}  // namespace bw

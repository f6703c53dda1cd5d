// Backstitches: straight lines between two points of the stitch grid that outline shapes and draw
// fine details over the cross stitches. A point is counted in half stitches from the pattern's
// top left corner, so that even numbers are the corners of the cells and odd ones their centres
// (and, mixed, the centres of their edges); a pattern W x H has points 0..2W by 0..2H. Each line
// has a thread of the pattern's table (1..N).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace bw {

struct Backstitch {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // half stitches
    int thread = 0;                      // 1..N
    bool operator==(const Backstitch&) const = default;
};

using BackstitchList = std::vector<Backstitch>;

// True when both ends lie on the grid of a pattern W x H and the ends differ.
bool BackstitchFits(const Backstitch& b, int width, int height);

// The length in stitches (the side of a cell is one).
double BackstitchLength(const Backstitch& b);

// The cells a pattern must keep so that every line stays inside it, widened from the cells
// [firstColumn, lastColumn] x [firstRow, lastRow] (from 1; an empty range when first > last).
// Nothing changes without lines.
void WidenToBackstitches(const BackstitchList& lines, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow);

// Every line moved by (columns, rows) cells; lines that leave a pattern W x H go.
void MoveBackstitches(BackstitchList& lines, int columns, int rows, int width, int height);

// Thread t of every line becomes renumber[t]; lines whose thread becomes 0 (or whose number is
// past the table) go.
void RenumberBackstitches(BackstitchList& lines, const std::vector<int>& renumber);

// The lines of thread `from` take thread `to`; 0 removes them.
void ReplaceBackstitchThread(BackstitchList& lines, int from, int to);

// The lines as the step member and project member keep them: "BST1", the count, then five
// little-endian 16-bit numbers per line (x1 y1 x2 y2 thread).
QByteArray EncodeBackstitches(const BackstitchList& lines);
// False with a reason (leaving `lines` unchanged) for bytes cut short, another magic, or a count
// beyond MaxBackstitches; lines off the grid of 999 x 999 or without a thread are an error too.
bool DecodeBackstitches(QByteArrayView bytes, BackstitchList& lines, QString* error = nullptr);

inline constexpr int MaxBackstitches = 1'000'000;

}  // namespace bw

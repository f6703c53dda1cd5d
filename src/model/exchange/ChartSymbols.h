// The chart symbols: 255 marks, one per thread, that stay easy to tell apart in print. Each is
// one character of DejaVu Sans (installed with the program's packages), so a chart drawn as text
// can be read back by other programs. The first 60 are filled and open shapes, digits, capitals,
// Greek and small letters among which no two differ only by mirroring, rotation or a small mark;
// their look-alikes and the other letters, signs, chess pieces, dice and pictures follow. Thread
// k gets symbol k, so no chart shows two alike.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

namespace bw {

inline constexpr int ChartSymbolCount = 255;
// The font the symbols are drawn in.
inline constexpr const char* ChartSymbolFamily = "DejaVu Sans";

// The code point of thread k's symbol (1..255); 0 outside.
char32_t ChartSymbolCode(int thread);
// The symbol as text; "" outside 1..255.
QString ChartSymbol(int thread);
// The symbol font at a pixel size.
QFont ChartSymbolFont(int pixelSize);

}  // namespace bw

// The chart symbols: 255 marks, one per thread, that stay easy to tell apart in print. They are
// glyphs of DejaVu Sans (installed with the program's packages): filled and open shapes first,
// then digits and capitals, small letters, Greek and Cyrillic letters that look like no Latin
// one, signs, chess pieces, dice and other pictures. Thread k gets symbol k, so no chart shows
// two alike.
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

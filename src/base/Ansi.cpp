/*
 * Converts one byte to one character and back: every byte keeps its own code point except
 * 0x80-0x9F, which are looked up in High, and the reverse direction searches that same table so
 * that both directions agree.
 */
#include "base/Ansi.h"

#include <array>

namespace bw {
namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five unassigned bytes, which map to themselves.
constexpr std::array<char16_t, 32> High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromAnsi(QByteArrayView bytes) {
    // Exactly one character per byte, so index i of the input writes index i of the output.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // A zero entry leaves c at the byte's own value.
        if (b >= 0x80 && b < 0xA0 && High[b - 0x80] != 0) c = High[b - 0x80];
        out[i] = QChar(c);
    }
    return s;
}

QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // These pass through as the same byte value, so U+00E9 becomes byte 0xE9.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        // Anything else that has no table match, including every character above U+00FF that is
        // not in the table, stays '?'.
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (High[i] == c || (High[i] == 0 && c == 0x80 + i)) mapped = static_cast<char>(0x80 + i);
        // One byte per QChar: a character outside the 16-bit range arrives as two surrogates and
        // becomes two '?'.
        out.append(mapped);
    }
    return out;
}

}  // namespace bw

/*
 * Escapes the characters that could affect a terminal or reorder text, copying the rest one by
 * one.
 */
#include "base/Printable.h"

namespace bw {

QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
        const bool direction =
            (u >= 0x200E && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        // Hexadecimal comes out in lower case: ESC (0x1B) becomes "\x1b".
        if (control) out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (direction) out += QStringLiteral("\\u{%1}").arg(int(u), 4, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

}  // namespace bw

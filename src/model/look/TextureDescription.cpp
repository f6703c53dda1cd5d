#include "model/look/TextureDescription.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// The fields of the text: a comma or a line end closes a field; a field whose first non-blank
// character is a double quote runs to the closing quote (commas inside are kept), and what
// follows the quote up to the next separator is dropped.
std::vector<QByteArray> Fields(const QByteArray& bytes) {
    std::vector<QByteArray> out;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    auto separator = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    while (i < n) {
        qsizetype start = i;
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
        QByteArray field;
        if (i < n && bytes[i] == '"') {
            const qsizetype close = bytes.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            field = bytes.mid(i + 1, end - i - 1);
            i = end;
            while (i < n && !separator(bytes[i])) ++i;
        } else {
            i = start;
            while (i < n && !separator(bytes[i])) ++i;
            field = bytes.mid(start, i - start);
        }
        out.push_back(field);
        if (i < n) {
            // A CR LF pair is one line end.
            if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
            ++i;
        }
    }
    return out;
}

// The value of the leading hexadecimal digits, 0 when there are none; nothing when they do not
// fit in 32 bits (the entry is then skipped).
std::optional<std::uint32_t> LeadingHex(const QByteArray& value) {
    std::uint64_t v = 0;
    int significant = 0;
    for (char c : value) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else break;
        if (v != 0 || d != 0) ++significant;
        if (significant > 8) return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    return static_cast<std::uint32_t>(v);
}

// The leading decimal number (an optional sign, digits, an optional fraction), 0 when none.
double LeadingNumber(const QByteArray& value) {
    qsizetype i = 0;
    const qsizetype n = value.size();
    double sign = 1;
    if (i < n && (value[i] == '-' || value[i] == '+')) {
        if (value[i] == '-') sign = -1;
        ++i;
    }
    double v = 0;
    for (; i < n && value[i] >= '0' && value[i] <= '9'; ++i) v = std::min(v * 10 + (value[i] - '0'), 1e9);
    if (i < n && value[i] == '.') {
        double scale = 0.1;
        for (++i; i < n && value[i] >= '0' && value[i] <= '9'; ++i, scale /= 10) v += (value[i] - '0') * scale;
    }
    return sign * v;
}

}  // namespace

TextureDescription ReadTextureDescription(const QByteArray& bytes) {
    TextureDescription d;
    for (const QByteArray& raw : Fields(bytes)) {
        if (raw.startsWith(';')) continue;
        const QByteArray entry = raw.toUpper();
        const qsizetype eq = entry.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = entry.left(eq).trimmed();
        const QByteArray value = entry.mid(eq + 1).trimmed();
        if (key == "BACKCOLOR" || key == "FORECOLOR" || key == "GREYCOLOR") {
            const auto colour = LeadingHex(value);
            if (!colour) continue;
            (key == "BACKCOLOR" ? d.backColour : key == "FORECOLOR" ? d.foreColour : d.greyColour) = *colour;
        } else if (key == "METHOD") {
            const double m = std::nearbyint(std::clamp(LeadingNumber(value), 0.0, 2.0));
            d.method = static_cast<PaintMethod>(static_cast<int>(m));
        }
    }
    return d;
}

TextureDescription ReadTextureDescriptionFile(const QString& texturesFolder, const QString& picture) {
    if (picture.isEmpty()) return {};
    QByteArray bytes;
    if (!ReadFileBytes(texturesFolder + QLatin1Char('/') + picture + QStringLiteral(".txt"), 64 * 1024, bytes))
        return {};
    return ReadTextureDescription(bytes);
}

}  // namespace bw

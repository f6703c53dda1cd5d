// Loading language files and looking texts up by tag.
#include "model/text/TextCatalog.h"

#include <QDir>
#include <QFile>
#include <QStringMatcher>
#include <algorithm>
#include <cstring>

#include "base/Ansi.h"
#include "base/Shared.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// A line counts only when its line feed comes within this many bytes.
constexpr qsizetype LineLimit = 256;
// Language files are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 MaxLanguageFileBytes = 64 * 1024 * 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower-case digits do not make a tag
}

// Collects entries line by line; an entry is kept only once the next tag line closes it.
class EntryCollector {
public:
    void Line(const char* data, qsizetype size) {
        while (size > 0 && data[0] == ' ') ++data, --size;
        while (size > 0 && data[size - 1] == ' ') --size;

        if (size == 4) {
            int tag = 0;
            bool isTag = true;
            for (qsizetype i = 0; i < 4 && isTag; ++i) {
                const int d = HexDigit(data[i]);
                isTag = d >= 0;
                tag = tag * 16 + d;
            }
            if (isTag) {
                Close();
                open_ = true;
                tag_ = static_cast<std::uint16_t>(tag);
                return;
            }
        }
        if (!open_) return;  // text before the first tag is never stored
        if (size == 2 && data[0] == '\\' && (data[1] == 'N' || data[1] == 'n')) {
            text_ += QLatin1Char('\n');
            return;
        }
        if (size == 0 || data[0] == ';') return;
        if (!text_.isEmpty()) text_ += QLatin1Char('\n');
        text_ += FromAnsi(QByteArrayView(data, size));
    }

    std::vector<TextCatalog::Entry> Take() { return std::move(entries_); }

private:
    void Close() {
        if (open_) entries_.push_back({tag_, std::move(text_)});
        text_.clear();
    }

    std::vector<TextCatalog::Entry> entries_;
    bool open_ = false;
    std::uint16_t tag_ = 0;
    QString text_;
};

}  // namespace

void TextCatalog::Load(QByteArrayView fileBytes) {
    EntryCollector collector;
    const char* data = fileBytes.data();
    const qsizetype size = fileBytes.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype window = std::min(LineLimit, size - pos);
        const void* lf = std::memchr(data + pos, '\n', static_cast<std::size_t>(window));
        if (!lf) {
            // No line feed in reach: this piece is lost, and what follows it is read as a new
            // line. A last line without a line feed is lost the same way.
            pos += window;
            continue;
        }
        const qsizetype end = static_cast<const char*>(lf) - data;
        qsizetype lineEnd = end;
        if (lineEnd > pos && data[lineEnd - 1] == '\r') --lineEnd;
        collector.Line(data + pos, lineEnd - pos);
        pos = end + 1;
    }

    entries_ = collector.Take();
    // Ordered by tag and then by text, as the sorted list the texts once passed through; equal
    // entries keep their file order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.tag != b.tag) return a.tag < b.tag;
        return a.text < b.text;
    });
}

bool TextCatalog::LoadFile(const QString& path) {
    entries_.clear();
    if (!FileExists(path)) return false;
    QByteArray bytes;
    if (!ReadFileBytes(path, MaxLanguageFileBytes, bytes)) return false;
    Load(bytes);
    return true;
}

const QString* TextCatalog::Find(std::uint16_t tag) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), tag,
                                     [](const Entry& e, std::uint16_t t) { return e.tag < t; });
    if (it == entries_.end() || it->tag != tag) return nullptr;
    return &it->text;
}

namespace {

QString TrimSpaces(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// Replaces the plural markers "@k(singular,plural)": the plural when `value` reads as a number
// greater than 1. A marker runs from its "(" to the first ")"; an "@k(" without a "," before
// that ")" is not a marker and stays as it is. While the text holds a marker, the first one is
// replaced everywhere, and the search starts again.
//
// The text never changes before the marker just replaced, and a new marker can begin at most
// two characters before it (the "@k" of an opener whose "(" came in with the replacement), so
// each search goes on from there instead of from the start. An opener without a comma before
// its ")" shares that ")" with every opener up to it, which then have no comma either: the
// search jumps past it. Every occurrence of a marker lies after the first one, so only the
// text from there on is rewritten, in one pass.
QString ApplyPluralsEverywhere(QString text, QChar digit, bool plural) {
    const QString opener = QLatin1Char('@') + QString(digit) + QLatin1Char('(');
    qsizetype from = 0;
    for (;;) {
        const auto start = text.indexOf(opener, from);
        if (start < 0) break;
        const auto open = start + opener.size() - 1;
        const auto close = text.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0) break;
        const auto comma = QStringView(text).mid(open + 1, close - open - 1).indexOf(QLatin1Char(','));
        if (comma < 0) {
            from = close + 1;
            continue;
        }
        const qsizetype at = open + 1 + comma;
        const QString marker = text.mid(start, close - start + 1);
        const QString replacement = plural ? text.mid(at + 1, close - at - 1) : text.mid(open + 1, at - open - 1);
        // Every replacement removes at least one ")" and inserts none, so this ends.
        QString rewritten;
        rewritten.reserve(text.size());
        rewritten += QStringView(text).left(start);
        const QStringMatcher matcher(marker);
        qsizetype pos = start;
        for (;;) {
            const auto i = matcher.indexIn(text, pos);
            if (i < 0) break;
            rewritten += QStringView(text).mid(pos, i - pos);
            rewritten += replacement;
            pos = i + marker.size();
        }
        rewritten += QStringView(text).mid(pos);
        text = std::move(rewritten);
        from = std::max<qsizetype>(0, start - 2);
    }
    return text;
}

// The same in one pass, for the texts whose markers hold no "(": the markers are replaced from
// left to right where they stand. A marker that holds a "(" could meet an earlier marker's
// other occurrences halfway, where the order of the replacements above decides: such a text
// goes the way above. The text before the search point is final and goes to `out`; the
// replacement is moved inside the marker's own room so that it ends where the marker ended,
// and the two characters before it are read again (a replacement ending in "@k" before a "("
// opens a marker).
QString ApplyPlurals(QString text, QChar digit, const QString& value) {
    const bool plural = LeadingNumber(value) > 1;
    const QChar at(QLatin1Char('@')), open(QLatin1Char('(')), close(QLatin1Char(')')), comma(QLatin1Char(','));
    if (!text.contains(QString(at) + digit + open)) return text;
    const QString original = text;
    QChar* t = text.data();
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;  // the search point: t[i..n) is still to be read
    while (i + 2 < n) {
        if (t[i] != at || t[i + 1] != digit || t[i + 2] != open) {
            out += t[i++];
            continue;
        }
        const qsizetype first = i + 3;
        qsizetype end = first, split = -1;
        bool nested = false;
        while (end < n && t[end] != close) {
            if (split < 0 && t[end] == comma) split = end;
            nested = nested || t[end] == open;
            ++end;
        }
        if (end >= n) break;
        if (split < 0) {
            // Every opener up to this ")" shares it and has no comma either.
            for (; i <= end; ++i) out += t[i];
            continue;
        }
        if (nested) return ApplyPluralsEverywhere(original, digit, plural);
        const qsizetype from = plural ? split + 1 : first, to = plural ? end : split;
        // The replacement, moved to end at the marker's ")" (it is shorter than the marker).
        const qsizetype place = end + 1 - (to - from);
        std::copy_backward(t + from, t + to, t + end + 1);
        i = place;
        for (int k = 0; k < 2 && !out.isEmpty(); ++k) {
            t[--i] = out.back();
            out.chop(1);
        }
    }
    for (; i < n; ++i) out += t[i];
    return out;
}

}  // namespace

QString TextCatalog::LookupText(std::uint16_t tag, const QStringList& texts, bool doubleAmpersands) const {
    QString text;
    if (const QString* found = Find(tag)) {
        text = *found;
        for (int k = 1; k <= 4; ++k) {
            const QString value = k <= texts.size() ? TrimSpaces(texts[k - 1]) : QString();
            if (value.isEmpty()) continue;
            const QChar digit(QLatin1Char(static_cast<char>('0' + k)));
            text = ReplaceAll(QLatin1Char('%') + QString(digit), value, text);
            text = ApplyPlurals(std::move(text), digit, value);
        }
    } else {
        text = QStringLiteral("%1?").arg(tag, 4, 16, QLatin1Char('0')).toUpper();
    }

    // "&&" is a literal ampersand and a single "&" marks an access key. It is parked on NUL
    // while single ampersands are dropped.
    const QString amp(QLatin1Char('&'));
    const QString doubled = QStringLiteral("&&");
    const QString parked(QChar(0));
    if (doubleAmpersands) text = ReplaceAll(amp, doubled, text);
    text = ReplaceAll(doubled, parked, text);
    if (!showHotKeys) text = ReplaceAll(amp, QString(), text);
    text = ReplaceAll(parked, amp, text);
    if (doubleAmpersands) text = ReplaceAll(amp, doubled, text);
    return text;
}

QStringList ListLanguages(const QString& languagesFolder) {
    // Case-sensitive, so that every name listed loads as name + ".lng".
    const QDir folder(languagesFolder, QStringLiteral("*.lng"), QDir::Name,
                      QDir::Files | QDir::CaseSensitive | QDir::Readable);
    QStringList names;
    for (const QFileInfo& info : folder.entryInfoList()) names += info.completeBaseName();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString FindLanguage(const QString& languagesFolder, const QString& codeOrName) {
    const QStringList names = ListLanguages(languagesFolder);
    for (const QString& name : names)
        if (name.compare(codeOrName, Qt::CaseInsensitive) == 0) return name;
    for (const QString& name : names) {
        TextCatalog catalog;
        catalog.LoadFile(languagesFolder + QLatin1Char('/') + name + QStringLiteral(".lng"));
        const QString* code = catalog.Find(0x0FFF);
        if (code && !code->isEmpty() && code->compare(codeOrName, Qt::CaseInsensitive) == 0) return name;
    }
    return {};
}

}  // namespace bw

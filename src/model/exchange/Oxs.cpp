/*
 * Reads and writes charts in the OXS XML form. ParseOxs runs an OxsReader. Read first scans the
 * raw bytes for elements crowded with attributes, then streams the XML by element depth into
 * buffers of palette items, stitches and backstitches. Finish then turns palette indexes into
 * thread numbers and fills the chart, since a file may give its size after its stitches. Any error
 * leaves `out` as an empty Chart and stops reading at the first error. EncodeOxs writes the
 * reverse with the cloth at palette index 0 and thread i at index i, and WriteOxs saves those
 * bytes to a file.
 */
#include "model/exchange/Oxs.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cmath>

#include "base/Version.h"
#include "model/exchange/ChartSymbols.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// More attributes on one element than any chart writer puts there: the XML reader's work
// grows with the square of an element's attributes, so such a file is refused before it reads.
constexpr int MaxAttributesPerElement = 256;

// The line of the first element with more than MaxAttributesPerElement attributes, or 0. One
// pass over the bytes: comments, processing instructions, CDATA sections and the document type
// are skipped, and inside a tag each "=" outside a quoted value starts an attribute.
qint64 CrowdedElementLine(QByteArrayView bytes) {
    // `line` counts every newline passed, skipped sections included, so the number returned is the
    // line of the crowded tag's '<'.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qint64 line = 1;
    // Returns the index just past `end`, or n when the input runs out first; an unclosed comment
    // therefore ends the scan with 0.
    const auto skipTo = [&](qsizetype i, QByteArrayView end) {
        for (; i < n; ++i) {
            if (p[i] == '\n') ++line;
            if (bytes.sliced(i).startsWith(end)) return i + end.size();
        }
        return n;
    };
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        if (c == '\n') ++line;
        if (c != '<') {
            ++i;
            continue;
        }
        const QByteArrayView rest = bytes.sliced(i);
        if (rest.startsWith("<!--")) {
            i = skipTo(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipTo(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipTo(i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            // The document type, with its internal subset in brackets.
            int brackets = 0;
            for (++i; i < n; ++i) {
                if (p[i] == '\n') ++line;
                if (p[i] == '[') ++brackets;
                else if (p[i] == ']') --brackets;
                else if (p[i] == '>' && brackets <= 0) break;
            }
            // Steps past the '>'. At the end of the input this goes beyond n, which ends the outer
            // loop.
            ++i;
        } else {
            const qint64 tagLine = line;
            int attributes = 0;
            // Inside a quoted value, '=' and '>' do not count: a="x=y>" is one attribute and does
            // not end the tag.
            char quote = 0;
            for (++i; i < n; ++i) {
                const char t = p[i];
                if (t == '\n') ++line;
                if (quote) {
                    if (t == quote) quote = 0;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '=') {
                    // The 257th '=' in one tag is what refuses it.
                    if (++attributes > MaxAttributesPerElement) return tagLine;
                } else if (t == '>') {
                    break;
                }
            }
            ++i;
        }
    }
    return 0;
}

// `index` is the one the file gives, or the item's position when it gives none. hasColour tells a
// missing colour apart from black, which is also 0.
struct PaletteItem {
    int index = 0;
    ChartThread thread;
    bool hasColour = false;
};

// The position is kept because stitches are checked only in Finish, once the whole file has been
// read.
struct Stitch {
    int x, y, palindex;
    qint64 line, column;
};

// Reads one OXS document into `out_`. Read is the only entry point: Properties, Item,
// StitchElement and BackstitchElement fill the buffers as elements arrive, and Finish builds the
// chart from them at the end.
class OxsReader {
public:
    OxsReader(QByteArrayView bytes, Chart& out, ChartWarnings* warnings)
        : bytes_(bytes), xml_(QByteArray::fromRawData(bytes.data(), bytes.size())), out_(out), warnings_(warnings) {}

    bool Read(const QString& defaultTitle, QString* error);

private:
    // Keeps only the first error, placed where the XML reader stands. It returns false so a caller
    // can write `return Fail(...)`.
    bool Fail(const QString& why) {
        if (error_.isEmpty())
            error_ = QStringLiteral("line %1, column %2: %3").arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(why);
        return false;
    }
    // The value is trimmed. HasAttr, by contrast, tells a missing attribute from an empty one.
    QString Attr(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString().trimmed(); }
    bool HasAttr(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    bool Int(const char* name, int& value, int low, int high);
    bool Property(const QString& name, const char* attribute);
    bool Properties();
    bool ChartInfo();
    bool Item(int position);
    bool StitchElement();
    bool BackstitchElement();
    // A coordinate in cells, a whole or half number, as half stitches; false when it is none.
    bool Half(const char* name, int& value);
    bool Finish(const QString& defaultTitle);

    QByteArrayView bytes_;
    QXmlStreamReader xml_;
    Chart& out_;
    ChartWarnings* warnings_;
    QString error_;
    std::vector<PaletteItem> items_;
    std::vector<Stitch> stitches_;
    std::vector<Backstitch> lines_;  // thread: the palette index until Finish
    int linesLeftOut_ = 0;
    int partStitches_ = 0, backStitches_ = 0, ornaments_ = 0;
    bool sized_ = false, titled_ = false;
};

bool OxsReader::Int(const char* name, int& value, int low, int high) {
    const QString text = Attr(name);
    bool ok = false;
    qlonglong v = text.toLongLong(&ok);
    if (!ok) {
        // Some programs write whole numbers as "1.0".
        const double d = text.toDouble(&ok);
        ok = ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9;
        if (ok) v = static_cast<qlonglong>(d);
    }
    if (!ok)
        return Fail(QStringLiteral("%1=\"%2\" of <%3> is not a whole number")
                        .arg(QLatin1String(name), text.left(40), xml_.name().toString()));
    if (v < low || v > high)
        return Fail(QStringLiteral("%1=\"%2\" of <%3> lies outside %4..%5")
                        .arg(QLatin1String(name), text.left(40), xml_.name().toString())
                        .arg(low)
                        .arg(high));
    value = static_cast<int>(v);
    return true;
}

// The size is checked and stored at once, and sized_ becomes true only when Int succeeds. The text
// properties are stored untrimmed. Unknown names are passed over and return true.
bool OxsReader::Property(const QString& name, const char* attribute) {
    if (name == QLatin1String("chartwidth") || name == QLatin1String("width"))
        return Int(attribute, out_.width, 1, MaxChartSide) && (sized_ = true);
    if (name == QLatin1String("chartheight") || name == QLatin1String("height"))
        return Int(attribute, out_.height, 1, MaxChartSide) && (sized_ = true);
    const QString text = xml_.attributes().value(QLatin1String(attribute)).toString();
    if (name == QLatin1String("charttitle") || name == QLatin1String("title")) {
        out_.info.Title = text;
        titled_ = true;
    } else if (name == QLatin1String("author")) {
        out_.info.Author = text;
    } else if (name == QLatin1String("copyright")) {
        out_.info.RightsNotice = text;
    } else if (name == QLatin1String("instructions")) {
        out_.info.Notes = text;
    } else if (name == QLatin1String("website")) {
        out_.info.WebSite = text;
    } else if (name == QLatin1String("stitchesperinch")) {
        // The fabric count is informational: a value that makes no sense keeps the usual 14.
        bool ok = false;
        const double count = text.trimmed().toDouble(&ok);
        // The count is rounded: 18.4 becomes 18, while 0.5 or 150 leave the count unchanged.
        if (ok && count >= 1 && count <= 100) out_.stitchesPerInch = static_cast<int>(std::lround(count));
    }
    return true;
}

// Only these attributes of <properties> are read; others such as oxsversion or palettecount are
// ignored.
bool OxsReader::Properties() {
    for (const char* name : {"chartwidth", "chartheight", "charttitle", "author", "copyright", "instructions",
                             "website", "stitchesperinch"})
        if (HasAttr(name) && !Property(QLatin1String(name), name)) return false;
    return true;
}

bool OxsReader::ChartInfo() {
    // <chart_info><width value="7"/><title value="Rose"/>...</chart_info>, as some programs
    // write the properties.
    if (!HasAttr("value")) return true;
    // The element's own name, lowered, becomes the property name, so <Width value="7"/> sets the
    // width as well.
    return Property(xml_.name().toString().toLower(), "value");
}

// For example "#FF8000" or "ff8000" gives 0xFF8000. A sign among the six characters is refused.
bool ParseHexColour(QString text, PixelColour& colour) {
    if (text.startsWith(QLatin1Char('#'))) text = text.mid(1);
    if (text.size() != 6) return false;
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))) return false;
    colour = v;
    return true;
}

bool OxsReader::Item(int position) {
    // The check runs before the push, so at most MaxChartThreads + 1 items are taken, one for each
    // index 0..MaxChartThreads.
    if (items_.size() > std::size_t(MaxChartThreads))
        return Fail(QStringLiteral("more than %1 threads in the palette").arg(MaxChartThreads));
    PaletteItem item;
    item.index = position;
    // Without an index attribute the item's position among the palette items is its index. A later
    // explicit index equal to an earlier position is then reported as a duplicate.
    if (HasAttr("index") && !Int("index", item.index, 0, MaxChartThreads)) return false;
    for (const PaletteItem& other : items_)
        if (other.index == item.index) return Fail(QStringLiteral("palette index %1 is given twice").arg(item.index));
    // "DMC 310", "DMC    310": the last word is the number, what comes before it the brand.
    const QString number = xml_.attributes().value(QLatin1String("number")).toString().simplified();
    // simplified() collapses the runs of spaces first. "DMC 310" gives brand "DMC" and number
    // "310"; "Ecru", having no space, gives no brand.
    const qsizetype space = number.lastIndexOf(QLatin1Char(' '));
    item.thread.brand = space < 0 ? QString() : number.left(space);
    item.thread.number = space < 0 ? number : number.mid(space + 1);
    item.thread.name = xml_.attributes().value(QLatin1String("name")).toString();
    // "nil": some programs give an entry no colour this way.
    if (HasAttr("color") && Attr("color").compare(QLatin1String("nil"), Qt::CaseInsensitive) != 0) {
        const QString text = Attr("color");
        if (!ParseHexColour(text, item.thread.colour))
            return Fail(QStringLiteral("colour \"%1\" of palette index %2 is not six hexadecimal digits")
                            .arg(text.left(40))
                            .arg(item.index));
        item.hasColour = true;
    }
    if (HasAttr("strands")) {
        bool ok = false;
        const int strands = Attr("strands").toInt(&ok);
        // A strand count that is unreadable or outside 1..12 leaves the thread's default.
        if (ok && strands >= 1 && strands <= 12) item.thread.strands = strands;
    }
    items_.push_back(item);
    return true;
}

bool OxsReader::StitchElement() {
    // Every cell once, and room for files that give a cell twice; more is no chart.
    const std::size_t cells =
        sized_ ? std::size_t(out_.width) * std::size_t(out_.height) : std::size_t(MaxChartSide) * MaxChartSide;
    if (stitches_.size() >= 2 * cells)
        return Fail(QStringLiteral("more than %1 stitches on a chart of %2 cells").arg(2 * cells).arg(cells));
    Stitch s{};
    if (!Int("x", s.x, 0, MaxChartSide - 1) || !Int("y", s.y, 0, MaxChartSide - 1) ||
        !Int("palindex", s.palindex, 0, MaxChartThreads))
        return false;
    s.line = xml_.lineNumber();
    s.column = xml_.columnNumber();
    stitches_.push_back(s);
    return true;
}

bool OxsReader::Half(const char* name, int& value) {
    bool ok = false;
    const double d = Attr(name).toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0 || d > MaxChartSide) return false;
    // Other programs write quarters and thirds too: the nearest half step takes them.
    value = static_cast<int>(std::lround(d * 2));
    return true;
}

// A line that cannot be read is counted and skipped rather than failing the file. Only the overall
// limit on backstitches fails it.
bool OxsReader::BackstitchElement() {
    if (lines_.size() >= std::size_t(MaxBackstitches))
        return Fail(QStringLiteral("more than %1 backstitches").arg(MaxBackstitches));
    Backstitch b;
    bool ok = false;
    // palindex is read as a double so that "3.0" is accepted. A fractional index is still refused
    // by the floor test below.
    const double palindex = Attr("palindex").toDouble(&ok);
    if (!Half("x1", b.x1) || !Half("y1", b.y1) || !Half("x2", b.x2) || !Half("y2", b.y2) || !ok ||
        !(palindex >= 0 && palindex <= MaxChartThreads) || palindex != std::floor(palindex)) {
        // A line this program cannot place is left out, as other stitch kinds are.
        ++linesLeftOut_;
        return true;
    }
    b.thread = static_cast<int>(palindex);
    lines_.push_back(b);
    return true;
}

// Items are sorted by index, and threads are numbered in that order. With indexes 5, 0 and 2,
// index 2 becomes thread 1 and index 5 thread 2, while index 0 only sets the fabric.
bool OxsReader::Finish(const QString& defaultTitle) {
    if (!titled_) out_.info.Title = defaultTitle;
    // Palette index -> thread number; the cloth (index 0) is no thread.
    std::array<int, MaxChartThreads + 1> number{};
    // -1 marks an index the palette does not have; a stitch that uses one fails below.
    number.fill(-1);
    std::sort(items_.begin(), items_.end(),
              [](const PaletteItem& a, const PaletteItem& b) { return a.index < b.index; });
    for (const PaletteItem& item : items_) {
        if (item.index == 0) {
            number[0] = 0;
            if (item.hasColour) out_.fabric = item.thread.colour;
            continue;
        }
        ChartThread t = item.thread;
        if (!item.hasColour) {
            t.colour = 0xFF00FF;
            if (warnings_)
                *warnings_ << QStringLiteral("palette index %1 has no colour; it is shown in magenta").arg(item.index);
        }
        out_.threads.push_back(t);
        number[std::size_t(item.index)] = out_.ThreadCount();
    }
    // Index 0 always maps to the empty cell, even without a cloth item, so stitches with palindex
    // 0 leave their cells empty.
    number[0] = 0;
    // Sized only now, from the final width and height.
    out_.cells.assign(std::size_t(out_.width) * std::size_t(out_.height), 0);
    for (const Stitch& s : stitches_) {
        // Fail would report the reader's current position, which by now is the end of the file.
        // This reports the stitch's own recorded place instead.
        auto fail = [&](const QString& why) {
            error_ = QStringLiteral("line %1, column %2: %3").arg(s.line).arg(s.column).arg(why);
            return false;
        };
        if (s.x >= out_.width || s.y >= out_.height)
            return fail(QStringLiteral("the stitch at x=%1, y=%2 lies outside the %3 x %4 chart")
                            .arg(s.x)
                            .arg(s.y)
                            .arg(out_.width)
                            .arg(out_.height));
        if (number[std::size_t(s.palindex)] < 0)
            return fail(QStringLiteral("the stitch at x=%1, y=%2 uses palette index %3, which the palette lacks")
                            .arg(s.x)
                            .arg(s.y)
                            .arg(s.palindex));
        // If a file gives the same cell twice, the later stitch wins.
        out_.At(s.x, s.y) = static_cast<std::uint8_t>(number[std::size_t(s.palindex)]);
    }
    for (Backstitch b : lines_) {
        const int t = number[std::size_t(b.thread)];
        b.thread = t;
        // t < 1 covers both an index the palette lacks (-1) and the cloth (0). Both are left out
        // with the lines that fall off the chart.
        if (t < 1 || !BackstitchFits(b, out_.width, out_.height)) {
            ++linesLeftOut_;
            continue;
        }
        out_.backstitches.push_back(b);
    }
    if (warnings_) {
        if (linesLeftOut_)
            *warnings_
                << QStringLiteral("%1 back stitches off the chart or without a thread left out").arg(linesLeftOut_);
        if (partStitches_) *warnings_ << QStringLiteral("%1 part stitches left out").arg(partStitches_);
        if (backStitches_) *warnings_ << QStringLiteral("%1 back stitches left out").arg(backStitches_);
        if (ornaments_) *warnings_ << QStringLiteral("%1 knots, beads and ornaments left out").arg(ornaments_);
    }
    return true;
}

bool OxsReader::Read(const QString& defaultTitle, QString* error) {
    // The chart starts empty and 100 x 100, which is the size used when the file gives none.
    out_ = Chart{};
    out_.paletteCode.clear();
    out_.width = out_.height = 100;
    // The pre-scan runs before the XML reader sees any byte.
    if (const qint64 line = CrowdedElementLine(bytes_); line > 0) {
        error_ = QStringLiteral("line %1: an element with more than %2 attributes; a chart never needs so many")
                     .arg(line)
                     .arg(MaxAttributesPerElement);
        if (error) *error = error_;
        out_ = Chart{};
        return false;
    }
    bool inChart = false, done = false, inPalette = false, anyContent = false;
    QString list;  // the stitch list being read
    int depth = 0, position = 0;
    // Fail sets error_, so the loop stops at the first error.
    while (!done && error_.isEmpty() && !xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        // A document type that declares entities is refused, whether or not the reader reports
        // them as declarations.
        if (token == QXmlStreamReader::DTD) {
            if (!xml_.entityDeclarations().isEmpty() || xml_.text().contains(QLatin1String("<!ENTITY")))
                Fail(QStringLiteral("the file declares entities, which a chart never needs"));
            continue;
        }
        if (token == QXmlStreamReader::EntityReference) {
            Fail(QStringLiteral("the file uses an entity it does not declare"));
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            // When an end tag brings the depth back to 1, a child of <chart> has closed. That ends
            // any palette or stitch list, so later depth-3 elements are not taken as its entries.
            --depth;
            if (depth == 0) done = true;
            if (depth == 1) inPalette = false, list.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        ++depth;
        const QStringView name = xml_.name();
        if (depth == 1) {
            if (name != QLatin1String("chart"))
                Fail(QStringLiteral("no <chart> element: this is no cross-stitch chart"));
            // inChart is set even after the Fail above; error_ then stops the loop and is what
            // gets reported.
            inChart = true;
        } else if (depth == 2) {
            anyContent = true;
            if (name == QLatin1String("properties")) Properties();
            else if (name == QLatin1String("palette")) inPalette = true;
            else list = name.toString();
        } else if (depth == 3) {
            // position counts the palette items in the order they appear; it is the index of an
            // item that gives none.
            if (inPalette && name == QLatin1String("palette_item")) Item(position++);
            else if (list == QLatin1String("fullstitches") && name == QLatin1String("stitch")) StitchElement();
            else if (list == QLatin1String("chart_info")) ChartInfo();
            else if (list == QLatin1String("partstitches")) ++partStitches_;
            else if (list == QLatin1String("backstitches") && name == QLatin1String("backstitch")) BackstitchElement();
            else if (list == QLatin1String("backstitches")) ++backStitches_;
            else if (list == QLatin1String("ornaments_inc_knots_and_beads")) ++ornaments_;
        }
    }
    // A premature end is reported according to whether <chart> had been seen; any other reader
    // error is reported as malformed XML.
    if (error_.isEmpty() && xml_.hasError()) {
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(inChart ? QStringLiteral("the file ends before </chart>")
                         : QStringLiteral("no <chart> element: this is no cross-stitch chart"));
        else Fail(QStringLiteral("not well-formed XML (%1)").arg(xml_.errorString()));
    }
    if (error_.isEmpty() && !inChart) Fail(QStringLiteral("no <chart> element: this is no cross-stitch chart"));
    if (error_.isEmpty() && !done) Fail(QStringLiteral("the file ends before </chart>"));
    if (error_.isEmpty() && !anyContent)
        Fail(QStringLiteral("the chart is empty: <chart> holds no size, palette or stitches"));
    // Only comments and blanks may follow the chart.
    while (error_.isEmpty() && !xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::StartElement || (token == QXmlStreamReader::Characters && !xml_.isWhitespace()))
            Fail(QStringLiteral("the file goes on after </chart>"));
        else if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(QStringLiteral("the file goes on after </chart> (%1)").arg(xml_.errorString()));
    }
    // Finish runs only on a file read without error. Its own errors land in error_ and are handled
    // below just like reading errors.
    if (error_.isEmpty()) Finish(defaultTitle);
    if (!error_.isEmpty()) {
        if (error) *error = error_;
        out_ = Chart{};
        return false;
    }
    return true;
}

// XML 1.0 cannot carry most control characters; line breaks and tabs stay.
QString XmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            if (c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) out.append(c);
    return out;
}

// The colour is masked to 24 bits and padded to six upper-case digits: 0x00FF00 becomes "00FF00".
QString Hex(PixelColour c) { return QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

bool ParseOxs(QByteArrayView bytes, const QString& defaultTitle, Chart& out, ChartWarnings* warnings, QString* error) {
    OxsReader reader(bytes, out, warnings);
    return reader.Read(defaultTitle, error);
}

// Thread i is written as palette index i after the cloth at 0. When read back by ParseOxs, indexes
// 1..N therefore become threads 1..N again.
QByteArray EncodeOxs(const Chart& chart) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("chart"));
    w.writeStartElement(QStringLiteral("properties"));
    w.writeAttribute(QStringLiteral("oxsversion"), QStringLiteral("1.0"));
    w.writeAttribute(QStringLiteral("software"), QStringLiteral("Brindlewax Pic"));
    w.writeAttribute(QStringLiteral("software_version"), QLatin1String(ProgramVersionText));
    w.writeAttribute(QStringLiteral("chartwidth"), QString::number(chart.width));
    w.writeAttribute(QStringLiteral("chartheight"), QString::number(chart.height));
    w.writeAttribute(QStringLiteral("charttitle"), XmlText(chart.info.Title));
    w.writeAttribute(QStringLiteral("author"), XmlText(chart.info.Author));
    w.writeAttribute(QStringLiteral("copyright"), XmlText(chart.info.RightsNotice));
    w.writeAttribute(QStringLiteral("instructions"), XmlText(chart.info.Notes));
    // Not among the usual properties; readers that do not know it pass it by.
    w.writeAttribute(QStringLiteral("website"), XmlText(chart.info.WebSite));
    w.writeAttribute(QStringLiteral("stitchesperinch"), QString::number(chart.stitchesPerInch));
    // The same count is written for both directions, since the chart keeps a single count.
    w.writeAttribute(QStringLiteral("stitchesperinch_y"), QString::number(chart.stitchesPerInch));
    w.writeAttribute(QStringLiteral("palettecount"), QString::number(chart.ThreadCount()));
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("palette"));
    w.writeStartElement(QStringLiteral("palette_item"));
    w.writeAttribute(QStringLiteral("index"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("number"), QStringLiteral("cloth"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("cloth"));
    w.writeAttribute(QStringLiteral("color"), Hex(chart.fabric));
    w.writeEndElement();
    for (int i = 1; i <= chart.ThreadCount(); ++i) {
        const ChartThread& t = chart.threads[std::size_t(i - 1)];
        w.writeStartElement(QStringLiteral("palette_item"));
        w.writeAttribute(QStringLiteral("index"), QString::number(i));
        w.writeAttribute(QStringLiteral("number"),
                         XmlText(t.brand.isEmpty() ? t.number : t.brand + QLatin1Char(' ') + t.number));
        w.writeAttribute(QStringLiteral("name"), XmlText(t.name));
        w.writeAttribute(QStringLiteral("color"), Hex(t.colour));
        // The symbol is written as the decimal code point of thread i's chart symbol.
        w.writeAttribute(QStringLiteral("symbol"), QString::number(ChartSymbolCode(i)));
        w.writeAttribute(QStringLiteral("strands"), QString::number(t.strands));
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("fullstitches"));
    // Only cells that hold a thread are written, row by row. Empty cells stay the cloth.
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x) {
            const int t = chart.At(x, y);
            if (!t) continue;
            w.writeEmptyElement(QStringLiteral("stitch"));
            w.writeAttribute(QStringLiteral("x"), QString::number(x));
            w.writeAttribute(QStringLiteral("y"), QString::number(y));
            w.writeAttribute(QStringLiteral("palindex"), QString::number(t));
        }
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("partstitches"));
    // Cells, in halves where a line starts or ends at a centre.
    const auto cells = [](int half) {
        return half % 2 == 0 ? QString::number(half / 2) : QString::number(half / 2) + QStringLiteral(".5");
    };
    w.writeStartElement(QStringLiteral("backstitches"));
    // Lines are numbered from 0 in the chart's order.
    int sequence = 0;
    for (const Backstitch& b : chart.backstitches) {
        w.writeEmptyElement(QStringLiteral("backstitch"));
        w.writeAttribute(QStringLiteral("x1"), cells(b.x1));
        w.writeAttribute(QStringLiteral("y1"), cells(b.y1));
        w.writeAttribute(QStringLiteral("x2"), cells(b.x2));
        w.writeAttribute(QStringLiteral("y2"), cells(b.y2));
        w.writeAttribute(QStringLiteral("palindex"), QString::number(b.thread));
        w.writeAttribute(QStringLiteral("objecttype"), QStringLiteral("backstitch"));
        w.writeAttribute(QStringLiteral("sequence"), QString::number(sequence++));
    }
    w.writeEndElement();
    // The remaining sections are written empty, so every expected section is present.
    for (const char* empty : {"ornaments_inc_knots_and_beads", "commentboxes"})
        w.writeEmptyElement(QLatin1String(empty));
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// The encoded bytes are handed to WriteFileBytes, which reports any failure through `error`.
bool WriteOxs(const QString& path, const Chart& chart, QString* error) {
    const QByteArray bytes = EncodeOxs(chart);
    return WriteFileBytes(path, bytes, error);
}

}  // namespace bw

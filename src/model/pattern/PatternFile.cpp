/*
 * Writes and reads the companion pattern file in one fixed order: header numbers, the pattern size
 * and thread count, ten length-prefixed ANSI texts, one record per thread, then the stitch cells
 * as pairs of a 16-bit count and five cell bytes. EncodePatternFile and ParsePatternFile must keep
 * that order in step, as must Record and ReadRecord field by field. Every constant the writer puts
 * in the header is a value the reader demands back. ReadText32 and the runs loop check lengths
 * against the remaining bytes, and each failure reports the reader's position.
 */
#include "model/pattern/PatternFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "base/Ansi.h"
#include "base/Bytes.h"
#include "model/files/SafeFiles.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"

namespace bw {

QString CreatorLine(const TextCatalog& catalog) {
    const QString program =
        QStringLiteral(u"«Brindlewax Pic v") + QLatin1String(ProgramVersionText) + QStringLiteral(u"»");
    return catalog.LookupText(0x0FFD, {program}) + QStringLiteral("\r\n");
}

namespace {

void Text32(ByteWriter& w, const QString& text) {
    const QByteArray bytes = ToAnsi(text);
    w.U32(static_cast<std::uint32_t>(bytes.size()));
    w.Append(bytes);
}

void Text16(ByteWriter& w, const QString& text) {
    // A text16 holds at most 65535 characters; the fields written here are far shorter.
    const QByteArray bytes = ToAnsi(text).left(0xFFFF);
    w.U16(static_cast<std::uint16_t>(bytes.size()));
    w.Append(bytes);
}

// Lone CR and CR LF first become LF, so the last step cannot double a CR: "a\r\nb\rc" ends as
// "a\r\nb\r\nc".
QString CrLf(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

// The order here is the record layout and must match ReadRecord; no count is written before any
// member, so the reader takes each member's size from PatternThread itself.
void Record(ByteWriter& w, const PatternThread& t) {
    w.U8(t.LeadByte);
    for (const QString& s : t.PaletteCodes) Text16(w, s);
    for (const QString& s : t.Brands) Text16(w, s);
    for (std::uint8_t b : t.Attributes) w.U8(b);
    for (const QString& s : t.RangeNames) Text16(w, s);
    for (std::int32_t c : t.Colours) w.I32(c);
    for (const QString& s : t.References) Text16(w, s);
    for (const QString& s : t.Names) Text16(w, s);
    for (std::uint8_t b : t.StitchBytes) w.U8(b);
    for (std::uint16_t s : t.Symbols) w.U16(s);
    Text16(w, t.SymbolFont);
    for (std::uint8_t b : t.EndBytes) w.U8(b);
    for (std::uint8_t b : t.Reserved) w.U8(b);
}

}  // namespace

QByteArray EncodePatternFile(const PatternModel& model, const PatternInfo& info, const QString& creatorLine) {
    ByteWriter w;
    // The size is clamped to 0..StitchGridSide so it fits the 16-bit fields and the parser's range
    // check; the runs below cover the clamped grid only.
    const int width = std::clamp<int>(model.PatternWidth, 0, StitchGridSide);
    const int height = std::clamp<int>(model.PatternHeight, 0, StitchGridSide);
    w.Bytes().reserve(4096 + width * height);
    w.Append(QByteArrayView(PatternFileMagic));
    w.U32(PatternFileVersion);
    // These fixed values, the scale and the zero fields are the header ParsePatternFile insists
    // on; a change here needs the same change there.
    w.U16(99);
    w.U16(0);
    w.U16(0);
    w.U32(0);
    w.U16(0);
    w.U32(0);
    // The scale is stored as the raw bits of a 32-bit float.
    float scale = 1.5f;
    std::uint32_t scaleBits;
    std::memcpy(&scaleBits, &scale, 4);
    w.U32(scaleBits);
    w.U32(0);
    w.U32(0);
    w.I16(static_cast<std::int16_t>(width));
    w.I16(static_cast<std::int16_t>(height));
    w.I16(model.HeaderA);
    w.I16(model.HeaderB);
    w.U16(static_cast<std::uint16_t>(model.ThreadCount()));
    w.U16(0);
    w.U32(0);  // line records
    w.U32(0);  // list A
    w.U32(0);  // list B
    w.U16(0);  // list C
    w.U16(0);  // list D
    // The order of the ten texts is the order of PatternFileContents::texts; the creator line
    // joins the notes before CrLf, so its own CR LF stays one break.
    const QString texts[10] = {
        info.Author, info.RightsNotice, info.Title,   model.FabricColour, model.Fabric, CrLf(creatorLine + info.Notes),
        QString(),   QString(),         info.WebSite, QString()};
    for (const QString& t : texts) Text32(w, t);
    w.U32(0);  // upper bound of list E
    // With no threads one empty record is still written.
    if (model.Threads.empty()) Record(w, PatternThread{});
    for (const PatternThread& t : model.Threads) Record(w, t);

    // Runs of equal cells, row by row, across row ends, at most 32767 cells each.
    const StitchCell* run = nullptr;
    int length = 0;
    auto flush = [&] {
        w.U16(static_cast<std::uint16_t>(length));
        w.Append(QByteArrayView(reinterpret_cast<const char*>(run->b.data()), 5));
    };
    // A run carries over the end of a row, so a 3 x 2 pattern of equal cells gives one run of 6;
    // at MaxRunLength a new run of the same cell starts.
    for (int y = 1; y <= height; ++y) {
        // The cells of a row are reached from column 1 by pointer arithmetic, so they must lie
        // next to each other in the model.
        const StitchCell* row = &model.Cell(1, y);
        for (int x = 0; x < width; ++x) {
            const StitchCell* cell = row + x;
            if (run && length < MaxRunLength && std::memcmp(cell->b.data(), run->b.data(), 5) == 0) {
                ++length;
                continue;
            }
            if (run) flush();
            run = cell;
            length = 1;
        }
    }
    // An empty grid writes no run at all, which the parser accepts because width times height is
    // then 0.
    if (run) flush();
    return w.Bytes();
}

bool WritePatternFile(const QString& path, const PatternModel& model, const PatternInfo& info,
                      const QString& creatorLine, QString* error) {
    const QByteArray bytes = EncodePatternFile(model, info, creatorLine);
    return WriteFileBytes(path, bytes, error);
}

namespace {

bool Fail(QString* error, const ByteReader& r, const char* why) {
    if (error) *error = QStringLiteral("at byte %1: %2").arg(r.Position()).arg(QLatin1String(why));
    return false;
}

QString ReadText32(ByteReader& r) {
    const std::uint32_t n = r.U32();
    if (n > static_cast<std::uint32_t>(r.Remaining())) {
        // Skipping one byte more than remains leaves the reader failed instead of taking a short
        // text, and the Ok check after the texts reports it.
        r.Skip(r.Remaining() + 1);
        return {};
    }
    return FromAnsi(r.Take(static_cast<qsizetype>(n)));
}

QString ReadText16(ByteReader& r) { return FromAnsi(r.Take(r.U16())); }

void ReadRecord(ByteReader& r, PatternThread& t) {
    t.LeadByte = r.U8();
    for (QString& s : t.PaletteCodes) s = ReadText16(r);
    for (QString& s : t.Brands) s = ReadText16(r);
    for (std::uint8_t& b : t.Attributes) b = r.U8();
    for (QString& s : t.RangeNames) s = ReadText16(r);
    for (std::int32_t& c : t.Colours) c = r.I32();
    for (QString& s : t.References) s = ReadText16(r);
    for (QString& s : t.Names) s = ReadText16(r);
    for (std::uint8_t& b : t.StitchBytes) b = r.U8();
    for (std::uint16_t& s : t.Symbols) s = r.U16();
    t.SymbolFont = ReadText16(r);
    for (std::uint8_t& b : t.EndBytes) b = r.U8();
    for (std::uint8_t& b : t.Reserved) b = r.U8();
}

}  // namespace

bool ParsePatternFile(QByteArrayView bytes, PatternFileContents& out, QString* error) {
    out = PatternFileContents{};
    ByteReader r(bytes);
    if (r.Take(14) != QByteArrayView(PatternFileMagic)) return Fail(error, r, "not a Brindlewax pattern file");
    if (r.U32() != PatternFileVersion) return Fail(error, r, "another version of the pattern file");
    // The checks stop at the first mismatch, so the reported position is just after the field that
    // differed.
    if (r.U16() != 99 || r.U16() != 0 || r.U16() != 0 || r.U32() != 0 || r.U16() != 0 || r.U32() != 0)
        return Fail(error, r, "unexpected header values");
    const std::uint32_t scaleBits = r.U32();
    std::memcpy(&out.scale, &scaleBits, 4);
    if (r.U32() != 0 || r.U32() != 0) return Fail(error, r, "unexpected header values");
    out.width = r.I16();
    out.height = r.I16();
    out.headerA = r.I16();
    out.headerB = r.I16();
    const std::uint16_t n = r.U16();
    if (!r.Ok()) return Fail(error, r, "the file ends inside the header");
    if (out.width < 0 || out.height < 0 || out.width > StitchGridSide || out.height > StitchGridSide)
        return Fail(error, r, "a pattern size outside 0..999");
    if (r.U16() != 0 || r.U32() != 0 || r.U32() != 0 || r.U32() != 0 || r.U16() != 0 || r.U16() != 0)
        return Fail(error, r, "line records or lists that this program does not write");
    for (QString& t : out.texts) t = ReadText32(r);
    if (r.U32() != 0) return Fail(error, r, "a list that this program does not write");
    if (!r.Ok()) return Fail(error, r, "the file ends inside the texts");
    // A record takes at least 75 bytes.
    if ((static_cast<qsizetype>(n) + 1) * 75 > r.Remaining()) return Fail(error, r, "the file ends inside the threads");
    out.threads.resize(static_cast<std::size_t>(n) + 1);
    for (PatternThread& t : out.threads) ReadRecord(r, t);
    if (!r.Ok()) return Fail(error, r, "the file ends inside the threads");

    const std::int64_t total = std::int64_t(out.width) * out.height;
    out.cells.reserve(static_cast<std::size_t>(total));
    // Each run adds count copies of its cell; a count of 0, above MaxRunLength or past the grid is
    // refused, so a 10 x 10 grid already holding 70 cells rejects a run of 40.
    while (static_cast<std::int64_t>(out.cells.size()) < total) {
        const std::uint16_t count = r.U16();
        StitchCell cell;
        const QByteArrayView b = r.Take(5);
        if (!r.Ok()) return Fail(error, r, "the file ends inside the stitches");
        if (count < 1 || count > MaxRunLength || static_cast<std::int64_t>(out.cells.size()) + count > total)
            return Fail(error, r, "a run of stitches that does not fit the pattern");
        std::memcpy(cell.b.data(), b.data(), 5);
        out.cells.insert(out.cells.end(), count, cell);
        ++out.runs;
    }
    // The file must end with its last run.
    if (r.Remaining() != 0) return Fail(error, r, "bytes after the last run of stitches");
    return true;
}

}  // namespace bw

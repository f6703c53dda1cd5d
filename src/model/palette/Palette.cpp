/*
 * Reads the palette keys table and the "*.plx" thread palettes. PaletteKeys parses the table into
 * entries_ and then builds index_, which holds 1-based entry numbers sorted by key, so that
 * FindPaletteKey can binary-search it. Any failure to read or parse the table leaves the single
 * default entry in place. LoadPalette checks the code, reads the file under a size cap and hands
 * the bytes to ParsePalette. ParsePalette drops threads whose colour is 0xFFFFFFFF and builds a
 * colour index sorted as decimal text. ListPalettes reads only each file's header, through
 * ReadPaletteName.
 */
#include "model/palette/Palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "base/Ansi.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

// Palette files and the keys table are small; anything far larger is not one of them.
constexpr qint64 MaxPaletteFileSize = 16 * 1024 * 1024;

bool ReadSmallFile(const QString& path, QByteArray& bytes) { return ReadFileBytes(path, MaxPaletteFileSize, bytes); }

// Layout is a length byte, then that many bytes of ANSI text. A short read shows up as a false
// return through r.Ok().
bool Text8(ByteReader& r, QString& out) {
    const std::uint8_t n = r.U8();
    const QByteArrayView v = r.Take(n);
    out = FromAnsi(v);
    return r.Ok();
}

// Same as Text8, but the length is a 16-bit value, so the text can run past 255 bytes.
bool Text16(ByteReader& r, QString& out) {
    const std::uint16_t n = r.U16();
    const QByteArrayView v = r.Take(n);
    out = FromAnsi(v);
    return r.Ok();
}

// A code names "<code>.plx" in the Palettes folder and nothing else.
bool UsableCode(const QString& code) {
    return code.size() == 3 && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\')) &&
           !code.contains(QChar(0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Palette keys

void PaletteKeys::SetDefault() {
    entries_.assign(
        1, PaletteKey{QStringLiteral("DMC"), 0, 0, 0, QStringLiteral("DMC Stranded Cotton"), QStringLiteral("DMC")});
    BuildIndex();
}

bool PaletteKeys::Load(const QString& tablesFolder) {
    const QString path = tablesFolder + QStringLiteral("/PalKeys.tbl");
    if (!QFileInfo::exists(path)) {
        SetDefault();
        return true;
    }
    QByteArray bytes;
    if (!ReadSmallFile(path, bytes)) {
        SetDefault();
        return false;
    }
    return Parse(bytes);
}

// Layout is a signed 16-bit count K, then per entry: a Text16 key, three attribute bytes, a Text16
// full name and a Text16 brand.
bool PaletteKeys::Parse(QByteArrayView bytes) {
    ByteReader r(bytes);
    const std::int16_t k = r.I16();
    // An entry takes at least 2 + 3 + 2 + 2 bytes.
    if (!r.Ok() || k < 0 || static_cast<qsizetype>(k) * 9 > r.Remaining()) {
        SetDefault();
        return false;
    }
    std::vector<PaletteKey> entries(static_cast<std::size_t>(k));
    // The loop does not stop at a short read. The single r.Ok() check after it decides the
    // outcome.
    for (PaletteKey& e : entries) {
        Text16(r, e.Key);
        e.Attr1 = r.U8();
        e.Attr2 = r.U8();
        e.Attr3 = r.U8();
        Text16(r, e.FullName);
        Text16(r, e.Brand);
    }
    if (!r.Ok()) {
        SetDefault();
        return false;
    }
    // entries_ is replaced only after a complete read, so a failure never leaves a partial table
    // behind.
    entries_ = std::move(entries);
    BuildIndex();
    return true;
}

void PaletteKeys::BuildIndex() {
    index_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_[i] = static_cast<int>(i) + 1;
    // QString's operator< compares code units, which is the same order as the case-sensitive
    // compare in FindPaletteKey. The stable sort keeps equal keys in file order.
    std::stable_sort(index_.begin(), index_.end(),
                     [this](int a, int b) { return entries_[a - 1].Key < entries_[b - 1].Key; });
}

int PaletteKeys::FindPaletteKey(const QString& code) const {
    // Positions 1..K of the index; the middle rounds halves to the even position.
    int lo = 1, hi = static_cast<int>(index_.size());
    while (lo <= hi) {
        // For lo = 1, hi = 4, the value 2.5 rounds to 2; for lo = 2, hi = 5, the value 3.5 rounds
        // to 4.
        const int middle = static_cast<int>(std::nearbyint((lo + hi) / 2.0));
        const int entry = index_[middle - 1];
        const int c = QString::compare(code, entries_[entry - 1].Key, Qt::CaseSensitive);
        // Returns the entry number taken from the index, not the position in the index.
        if (c == 0) return entry;
        if (c < 0) hi = middle - 1;
        else lo = middle + 1;
    }
    return 0;
}

const PaletteKey* PaletteKeys::Entry(int number) const {
    if (number < 1 || number > static_cast<int>(entries_.size())) return nullptr;
    return &entries_[number - 1];
}

// ---------------------------------------------------------------------------------------------
// Palette files

bool ReadTaggedValue(ByteReader& r, QString& text) {
    const std::uint8_t tag = r.U8();
    // The top two tag bits choose the form: 00 is an unsigned byte, 01 a 16-bit value, 10 a 32-bit
    // value, and 11 text whose length is the low six bits (0..63). For example, tag 0xC5 reads
    // five bytes of text.
    switch (tag & 0xC0) {
        case 0x00: text = QString::number(r.U8()); break;
        case 0x40: text = QString::number(r.I16()); break;
        case 0x80: text = QString::number(r.I32()); break;
        default: text = FromAnsi(r.Take(tag & 0x3F)); break;
    }
    // On a short read the text is cleared, so the caller never sees a partial value.
    if (!r.Ok()) text.clear();
    return r.Ok();
}

QStringList LoadedPalette::ReferenceItems() const {
    QStringList items;
    items.reserve(static_cast<qsizetype>(Threads.size()));
    for (const PaletteThread& t : Threads) items << t.Reference + QLatin1Char('\t') + t.Name;
    return items;
}

PaletteProblem ParsePalette(QByteArrayView bytes, LoadedPalette& out) {
    // out is reset below, so the code is saved first and put back afterwards.
    const QString code = out.Code;
    out = LoadedPalette{};
    out.Code = code;
    ByteReader r(bytes);
    // Header layout: three skipped bytes, a Text8 display name, two Text16 texts that are not
    // kept, then a signed 16-bit thread count.
    r.Skip(3);
    QString skipped;
    Text8(r, out.DisplayName);
    Text16(r, skipped);
    Text16(r, skipped);
    const std::int16_t n = r.I16();
    // A thread entry takes at least 1 + 1 + 4 bytes.
    if (!r.Ok() || n < 0 || static_cast<qsizetype>(n) * 6 > r.Remaining()) {
        out.DisplayName.clear();
        return PaletteProblem::Malformed;
    }
    out.Threads.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        PaletteThread t;
        ReadTaggedValue(r, t.Reference);
        Text8(r, t.Name);
        t.Colour = r.U32();
        if (!r.Ok()) {
            // A short read part-way through the threads empties out entirely, keeping only the
            // code.
            out = LoadedPalette{};
            out.Code = code;
            return PaletteProblem::Malformed;
        }
        // Threads are numbered only among the kept entries. For file entries A (colour
        // 0xFFFFFFFF), B and C, thread 1 is B.
        if (t.Colour != 0xFFFFFFFFu) out.Threads.push_back(std::move(t));
    }
    if (out.Threads.empty()) return PaletteProblem::NoUsableThread;

    out.ColourIndex.reserve(out.Threads.size());
    for (std::size_t i = 0; i < out.Threads.size(); ++i)
        out.ColourIndex.push_back({QString::number(out.Threads[i].Colour), static_cast<int>(i) + 1});
    std::stable_sort(out.ColourIndex.begin(), out.ColourIndex.end(),
                     [](const ColourIndexItem& a, const ColourIndexItem& b) { return a.text < b.text; });
    return PaletteProblem::None;
}

PaletteProblem LoadPalette(const QString& palettesFolder, const QString& code, LoadedPalette& out) {
    // out is emptied before the code check, so every early return leaves it empty apart from the
    // code.
    out = LoadedPalette{};
    out.Code = code;
    QByteArray bytes;
    if (!UsableCode(code)) return PaletteProblem::Missing;
    const QString path = palettesFolder + QLatin1Char('/') + code + QStringLiteral(".plx");
    if (!ReadSmallFile(path, bytes)) {
        // A file that is there but cannot be read is not a missing one.
        const QFileInfo info(path);
        // exists() follows links, so a dangling link fails it; isSymLink() still catches that case
        // and reports Unreadable rather than Missing.
        return info.exists() || info.isSymLink() ? PaletteProblem::Unreadable : PaletteProblem::Missing;
    }
    return ParsePalette(bytes, out);
}

QString DescribePaletteProblem(PaletteProblem problem, const QString& code) {
    const QString file = code + QStringLiteral(".plx");
    switch (problem) {
        case PaletteProblem::None: return {};
        case PaletteProblem::Missing: return QStringLiteral("%1: no such thread palette").arg(file);
        case PaletteProblem::Malformed:
            return QStringLiteral("%1: the thread palette is damaged or truncated").arg(file);
        case PaletteProblem::NoUsableThread:
            return QStringLiteral("%1: the thread palette has no thread with a colour").arg(file);
        case PaletteProblem::Unreadable:
            return QStringLiteral("%1: the thread palette cannot be read (not a readable file, or too large)")
                .arg(file);
    }
    return {};
}

QString ReadPaletteName(const QString& path) {
    QByteArray head;
    // Three skipped bytes, one length byte and up to 255 name bytes are the most that Text8 can
    // need.
    if (!ReadFileHead(path, 3 + 1 + 255, head)) return {};
    ByteReader r(head);
    r.Skip(3);
    QString name;
    if (!Text8(r, name)) return {};
    return name;
}

std::vector<PaletteFile> ListPalettes(const QString& palettesFolder) {
    std::vector<PaletteFile> out;
    const QDir dir(palettesFolder);
    const QStringList names = dir.entryList({QStringLiteral("*.plx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The code is the base name before the last dot, cut to three characters and padded with
        // spaces. "Anchor.plx" gives "Anc", and "AB.plx" gives "AB ".
        QString code = name.left(name.lastIndexOf(QLatin1Char('.'))).left(3);
        while (code.size() < 3) code += QLatin1Char(' ');
        out.push_back({code, ReadPaletteName(dir.filePath(name))});
    }
    return out;
}

}  // namespace bw

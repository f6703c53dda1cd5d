// Thread palettes: the "*.plx" files of the Palettes folder (one maker's range each) and the
// palette keys table "PalKeys.tbl" that gives each palette code its full name, brand and the
// attribute bytes the pattern file carries. Readers only; the files are made by tools/make_palettes.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/Bytes.h"
#include "image/PixelBuffer.h"

namespace bw {

// One thread of a loaded palette. `Colour` is a window colour R + 256 G + 65536 B.
struct PaletteThread {
    WindowColour Colour = 0;
    QString Reference;
    QString Name;
    bool operator==(const PaletteThread&) const = default;
};

// One palette of the Palettes folder.
struct PaletteFile {
    QString Code;         // the file's base name cut or padded to three characters
    QString DisplayName;  // "" when the file could not be read
    bool operator==(const PaletteFile&) const = default;
};

struct PaletteKey {
    QString Key;
    std::uint8_t Attr1 = 0, Attr2 = 0, Attr3 = 0;
    QString FullName;
    QString Brand;
    bool operator==(const PaletteKey&) const = default;
};

// The palette keys table with its index sorted by key.
class PaletteKeys {
public:
    PaletteKeys() { SetDefault(); }

    // LoadPaletteKeys: reads "PalKeys.tbl" of the Tables folder. A missing table, and one that
    // is truncated or malformed, gives the single default entry "DMC"; false in the latter case.
    bool Load(const QString& tablesFolder);
    // Replaces the table by the entries of a file's bytes; false (and the default entry) when
    // the bytes are no keys table.
    bool Parse(QByteArrayView bytes);
    void SetDefault();

    // Entry number 1..K of the code, 0 when absent. Exact, case-sensitive comparison.
    int FindPaletteKey(const QString& code) const;
    // Entry 1..K; nullptr for 0 or out of range.
    const PaletteKey* Entry(int number) const;
    const std::vector<PaletteKey>& Entries() const { return entries_; }

private:
    void BuildIndex();
    std::vector<PaletteKey> entries_;
    std::vector<int> index_;  // entry numbers, sorted by key
};

// The text of a tagged reference value at the reader's position (see the palette file layout);
// false when the bytes end first.
bool ReadTaggedValue(ByteReader& reader, QString& text);

// One item of the colour index: the thread colour in decimal and the thread's number 1..M.
struct ColourIndexItem {
    QString text;
    int thread = 0;
    bool operator==(const ColourIndexItem&) const = default;
};

struct LoadedPalette {
    QString Code;
    QString DisplayName;
    // Threads 1..M as [0..M-1]: the entries whose colour is not -1, in file order.
    std::vector<PaletteThread> Threads;
    // The colour index sorted as texts, character by character ("1000" before "20"); equal
    // texts keep file order. The order in which the nearest thread is searched.
    std::vector<ColourIndexItem> ColourIndex;

    int Count() const { return static_cast<int>(Threads.size()); }
    // The reference list: "Reference TAB Name" per thread, in file order.
    QStringList ReferenceItems() const;
};

enum class PaletteProblem {
    None,
    Missing,         // no such file, or a code that cannot name one
    Malformed,       // truncated, or counts and lengths that do not fit the file
    NoUsableThread,  // every thread has the colour -1
    Unreadable       // there, but not a readable regular file of a palette's size
};

// Reads "<code>.plx" of the folder. On a problem `out` is emptied.
PaletteProblem LoadPalette(const QString& palettesFolder, const QString& code, LoadedPalette& out);
// The same over a file's bytes.
PaletteProblem ParsePalette(QByteArrayView bytes, LoadedPalette& out);
// A line for the user naming the file and what is wrong with it.
QString DescribePaletteProblem(PaletteProblem problem, const QString& code);

// The display name stored in a palette file; "" when it cannot be read.
QString ReadPaletteName(const QString& path);
// Every "*.plx" of the folder in the order of the folder listing (by name).
std::vector<PaletteFile> ListPalettes(const QString& palettesFolder);

}  // namespace bw

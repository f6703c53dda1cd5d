// The texts of one language file, addressed by 16-bit tags, and the lookup with its
// substitution, plural and ampersand rules.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace bw {

class TextCatalog {
public:
    struct Entry {
        std::uint16_t tag;
        QString text;
    };

    // Replaces the catalogue by the entries of a language file's bytes (Windows-1252).
    void Load(QByteArrayView fileBytes);
    // Reads the file; a missing file empties the catalogue. Returns whether it was read.
    bool LoadFile(const QString& path);
    void Clear() { entries_.clear(); }

    // The text of `tag` with %1..%4 and @k(singular,plural) filled from `texts`, and the
    // ampersand rules: `showHotKeys` keeps single "&"; `doubleAmpersands` makes every
    // ampersand literal. A missing tag gives the four hexadecimal digits followed by "?".
    QString LookupText(std::uint16_t tag, const QStringList& texts = {}, bool doubleAmpersands = false) const;

    // The raw text of a tag, or nullptr.
    const QString* Find(std::uint16_t tag) const;
    const std::vector<Entry>& Entries() const { return entries_; }

    // Whether single "&" (access keys) are kept in looked-up texts (configuration ShwHKeys).
    bool showHotKeys = false;

private:
    std::vector<Entry> entries_;  // ascending tags
};

// The language names in a folder: the ".lng" file names without their extension, sorted
// case-insensitively.
QStringList ListLanguages(const QString& languagesFolder);

// The language a user means by `codeOrName` ("de", "German"): the name of the file whose name
// or language code (tag 0FFF) it is, without regard to case; "" when there is none.
QString FindLanguage(const QString& languagesFolder, const QString& codeOrName);

}  // namespace bw

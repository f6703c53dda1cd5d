// The texts a pattern carries: title, author, rights notice, web site and notes. Kept with the
// work, saved in projects and companion pattern files, emptied when the steps are reset.
#pragma once

#include <QString>

namespace bw {

struct PatternInfo {
    QString Title;
    QString Author;
    QString RightsNotice;
    QString WebSite;
    QString Notes;  // may hold line breaks

    void Clear() { *this = PatternInfo(); }
    bool operator==(const PatternInfo&) const = default;
};

// The longest title, author, rights notice and web site, in characters (one byte each in the
// files).
inline constexpr int InfoFieldLimit = 255;

// The longest notes kept from a file that others wrote, in characters: pages of notes, far
// less than a file may claim.
inline constexpr int InfoNotesLimit = 65536;
// Cuts the texts read from a chart or pattern file to InfoFieldLimit (the notes to
// InfoNotesLimit), so that nothing downstream works on megabytes of title.
void CapInfoTexts(PatternInfo& info);

// The texts as they are kept: every character without a Windows-1252 form becomes "?" (as the
// files store it); the title, author, rights notice and web site hold one line (a line break
// becomes a space) of at most InfoFieldLimit characters; every text is trimmed of leading and
// trailing blanks; the notes keep their lines; an empty title becomes `defaultTitle`.
PatternInfo CleanPatternInfo(PatternInfo info, const QString& defaultTitle);

}  // namespace bw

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

}  // namespace bw

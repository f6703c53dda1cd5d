// Texts from files (archive entry names, information texts, file names) made safe to show on a
// terminal or in a one-line message.
#pragma once

#include <QString>

namespace bw {

// The text with every control character (C0 but TAB, DEL, C1) and every direction override
// written as "\xNN" or "\u{NNNN}", so that nothing in it can move the cursor, change colours
// or reorder what follows. Everything else is kept.
QString Printable(const QString& text);

}  // namespace bw

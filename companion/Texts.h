// The viewer's own texts, by tag (6A00..6A3F of the language files): it speaks the language the
// main program is set to, read from the program's configuration and its language file. A tag
// the language file lacks gives the English text built in here.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "model/text/TextCatalog.h"

namespace bw::companion {

// The English texts of the viewer.
const TextCatalog& EnglishViewerTexts();

// `tag` looked up in `texts` when it has it, else in the English texts.
QString ViewerText(const TextCatalog* texts, std::uint16_t tag, const QStringList& values = {});

// Loads the language the main program is set to (its configuration file, as the program folder
// decides where that lives) from the program folder's Languages. False, and `out` empty, when
// that language file cannot be read.
bool LoadProgramLanguage(const QString& programFolder, TextCatalog& out);

}  // namespace bw::companion

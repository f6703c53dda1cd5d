// Where the help of a language is: "Help/BrindlewaxPic-<code>.html", with English as the
// fallback.
#pragma once

#include <QString>

namespace bw {

// The help file of the language code in the help folder; the English one when that file is
// missing or the code is not a plain code (letters, digits, "-", "_"); "" when neither exists.
QString HelpFilePath(const QString& helpFolder, const QString& languageCode);

}  // namespace bw

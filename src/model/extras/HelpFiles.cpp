/*
 * Builds the help file path for a language. The code is used only when PlainCode accepts it, so it
 * cannot add separators or ".." to the path. Otherwise, or when the file is missing, English is
 * used.
 */
#include "model/extras/HelpFiles.h"

#include "base/Shared.h"

namespace bw {
namespace {

bool PlainCode(const QString& code) {
    // Accepts 1 to 16 characters from ASCII letters, ASCII digits, '-' and '_': "pt-BR" passes,
    // while "../x" fails.
    if (code.isEmpty() || code.size() > 16) return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

QString HelpFileOf(const QString& helpFolder, const QString& code) {
    return helpFolder + QStringLiteral("/BrindlewaxPic-") + code + QStringLiteral(".html");
}

}  // namespace

QString HelpFilePath(const QString& helpFolder, const QString& languageCode) {
    if (PlainCode(languageCode) && FileExists(HelpFileOf(helpFolder, languageCode)))
        return HelpFileOf(helpFolder, languageCode);
    const QString english = HelpFileOf(helpFolder, QStringLiteral("en"));
    return FileExists(english) ? english : QString();
}

}  // namespace bw

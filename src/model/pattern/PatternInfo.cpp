/*
 * Trims a pattern's texts in two ways: CapInfoTexts only truncates, while CleanPatternInfo also
 * folds each text to Windows-1252 and the single-line fields to one line.
 */
#include "model/pattern/PatternInfo.h"

#include <QRegularExpression>

#include "base/Ansi.h"

namespace bw {
namespace {

// One "?" for each character without a Windows-1252 form, those beyond 16 bits included.
QString SingleByte(const QString& text) {
    QString narrow;
    narrow.reserve(text.size());
    // Code points are walked rather than UTF-16 units, so a surrogate pair counts as one
    // character.
    for (char32_t c : text.toUcs4()) {
        if (c > 0xFFFF) narrow += QLatin1Char('?');
        else narrow += QChar(static_cast<char16_t>(c));
    }
    return FromAnsi(ToAnsi(narrow));
}

QString OneLine(const QString& text) {
    // CR LF is listed first so it becomes one space, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QString line = SingleByte(QString(text).replace(breaks, QStringLiteral(" "))).trimmed();
    // Trimming again drops a blank left at the cut.
    if (line.size() > InfoFieldLimit) line = line.left(InfoFieldLimit).trimmed();
    return line;
}

}  // namespace

void CapInfoTexts(PatternInfo& info) {
    for (QString* text : {&info.Title, &info.Author, &info.RightsNotice, &info.WebSite})
        if (text->size() > InfoFieldLimit) text->truncate(InfoFieldLimit);
    if (info.Notes.size() > InfoNotesLimit) info.Notes.truncate(InfoNotesLimit);
}

PatternInfo CleanPatternInfo(PatternInfo info, const QString& defaultTitle) {
    info.Title = OneLine(info.Title);
    info.Author = OneLine(info.Author);
    info.RightsNotice = OneLine(info.RightsNotice);
    info.WebSite = OneLine(info.WebSite);
    info.Notes = SingleByte(info.Notes).trimmed();
    // A title of only breaks and blanks is empty by now and takes the default too.
    if (info.Title.isEmpty()) info.Title = defaultTitle;
    return info;
}

}  // namespace bw

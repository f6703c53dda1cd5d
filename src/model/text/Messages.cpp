/*
 * Turns message and question numbers into the text the message dialog shows, looked up in the
 * language catalog by tag. The caller's texts fill the placeholders from %1 upward. The two
 * companion messages add a shared block that names the companion and the maker's site. Questions
 * also pick YesNo or YesNoCancel, and an unknown number gives an empty text.
 */
#include "model/text/Messages.h"

#include "base/Shared.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"

namespace bw {
namespace {

// An empty site from the settings falls back to MakerWebSite.
QString SiteOr(const QString& site) { return site.isEmpty() ? QString::fromLatin1(MakerWebSite) : site; }

// Six catalog texts joined by line feeds, with blank lines between the groups; the site fills the
// first text's %1, and the companion name fills that of the 0x700C and 0x700B texts.
QString CompanionBlock(const TextCatalog& c, const QString& site) {
    const QString lf = QStringLiteral("\n");
    const QString companion = QStringLiteral("Brindlewax");
    return c.LookupText(0x7006, {site}) + lf + lf + c.LookupText(0x7008) + lf + lf + c.LookupText(0x7009) + lf +
           c.LookupText(0x700C, {companion}) + lf + lf + c.LookupText(0x700A) + lf + c.LookupText(0x700B, {companion});
}

}  // namespace

WarnText ComposeMessage(const TextCatalog& c, int id, const QString& t1, const QString& t2, const QString& site) {
    const QString lf = QStringLiteral("\n");
    WarnText w;
    switch (id) {
        case MsgUpdateResult: w.text = c.LookupText(0x6FFF); break;
        case MsgPictureTooLarge: w.text = c.LookupText(0x7001); break;
        case MsgTooManyColours: w.text = c.LookupText(0x7002); break;
        case MsgColoursReduced: w.text = c.LookupText(0x7003, {t1, t2}); break;
        // Both companion messages share the same block after their own first line; the "too old"
        // one also names CompanionVersionText as the version needed.
        case MsgCompanionMissing: w.text = c.LookupText(0x7004) + lf + CompanionBlock(c, SiteOr(site)); break;
        case MsgCompanionTooOld:
            w.text = c.LookupText(0x7005, {QLatin1String(CompanionVersionText)}) + lf + CompanionBlock(c, SiteOr(site));
            break;
        case MsgCompanionStarting: w.text = c.LookupText(0x7104); break;
        case MsgShapeSaved: w.text = c.LookupText(0x7105, {t1}); break;
        case MsgNotAPicture: w.text = c.LookupText(0x7106); break;
        case MsgProjectNotSaved: w.text = c.LookupText(0x7107, {t1}); break;
        case MsgPatternNotWritten: w.text = c.LookupText(0x7108, {t1}); break;
        case MsgProjectUnreadable: w.text = c.LookupText(0x7109, {t1}); break;
        case MsgPictureNotSaved: w.text = c.LookupText(0x710A, {t1}); break;
        case MsgPaletteUnusable: w.text = c.LookupText(0x710C, {t1}); break;
        case MsgStepNotSaved: w.text = c.LookupText(0x710B); break;
        case MsgPicturePartial: w.text = c.LookupText(0x710D); break;
        case MsgIsolatedReplaced: w.text = c.LookupText(0x7150, {t1}); break;
        // The thread-table limit is passed as the fixed text "255" rather than taken from a table.
        case MsgThreadTableFull: w.text = c.LookupText(0x7120, {QStringLiteral("255")}); break;
        case MsgEditorUndoNotKept: w.text = c.LookupText(0x7121, {t1}); break;
        case MsgEditorUndoLost: w.text = c.LookupText(0x7122, {t1}); break;
        case MsgShapeNotSaved: w.text = c.LookupText(0x7130, {t1}); break;
        case MsgHelpMissing: w.text = c.LookupText(0x7140, {t1}); break;
        case MsgLinkNotOpened: w.text = c.LookupText(0x7141, {t1}); break;
        case MsgChartNotPrinted: w.text = c.LookupText(0x7142, {t1}); break;
        case MsgChartNotWritten: w.text = c.LookupText(0x7143, {t1, t2}); break;
        case MsgGreeting: w.text = c.LookupText(0x7103, {QStringLiteral("Brindlewax Pic")}); break;
        case MsgUpdateFailed: w.text = c.LookupText(0x6FFB); break;
        case MsgUpdateNone: w.text = c.LookupText(0x6FFA); break;
        case MsgDownloadFailed: w.text = c.LookupText(0x6FF9, {t1}); break;
        case MsgInstallerNotStarted: w.text = c.LookupText(0x6FF8, {t1}); break;
        // An unknown number returns an empty text in Message mode.
        default: break;
    }
    return w;
}

WarnText ComposeQuestion(const TextCatalog& c, int id, const QString& t1, const QString& t2,
                         const QStringList& releaseNotes, const QString& site) {
    WarnText w;
    // Every question starts as YesNo; only AskSaveWork widens it, and an unknown number keeps
    // YesNo with an empty text.
    w.mode = WarnMode::YesNo;
    switch (id) {
        case AskSaveWork: {
            // The Cancel caption is put into the question text, so any access-key ampersand still
            // in it is removed.
            QString cancel = c.LookupText(0x7F03);
            cancel.remove(QLatin1Char('&'));
            w.text = c.LookupText(0x7F10, {cancel});
            w.mode = WarnMode::YesNoCancel;
            break;
        }
        case AskReplaceShape: w.text = c.LookupText(0x7F12, {t1}); break;
        case AskEditorQuestion: w.text = c.LookupText(0x7F13); break;
        case AskOneStep: w.text = c.LookupText(0x7F14); break;
        case AskUpdate: {
            const QString crlf = QStringLiteral("\r\n");
            QString notes = SiteOr(site);
            // Tag 0x0FFF holds the language's code; "en" shows only the English notes, "fr" only
            // the French ones, and any other code shows both.
            const QString code = c.LookupText(0x0FFF);
            QStringList apply;
            const QString en = releaseNotes.value(0), fr = releaseNotes.value(1);
            if (code == QLatin1String("en")) apply = {en};
            else if (code == QLatin1String("fr")) apply = {fr};
            else apply = {en, fr};
            for (QString note : apply) {
                while (note.startsWith(crlf)) note.remove(0, 2);
                while (note.endsWith(crlf)) note.chop(2);
                if (!note.isEmpty()) notes += crlf + crlf + note;
            }
            // %1 is this program's version, %2 the new version, %3 the site followed by the notes,
            // and %4 the quoted download file name.
            w.text = c.LookupText(0x7F11, {QLatin1String(ProgramVersionText), t1, notes, QuoteText(t2, true)});
            break;
        }
        default: break;
    }
    return w;
}

}  // namespace bw

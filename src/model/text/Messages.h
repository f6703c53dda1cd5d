// The numbered message and question recipes: which language texts make up each text the
// message dialog shows, and how many buttons a question has.
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

class TextCatalog;

// The maker's web site, substituted into some messages and opened from the Help menu.
inline constexpr const char* MakerWebSite = "https://www.brindlewax.org";
// Version texts: this program and the companion viewer that the messages name.
inline constexpr const char* CompanionVersionText = "1.07.23";

enum class WarnMode { Message = 0, YesNo = 1, YesNoCancel = 2 };

// Messages shown by the program; numbers of the classic recipes, then the newer ones.
enum MessageId : int {
    MsgUpdateResult = 0,
    MsgPictureTooLarge = 1,
    MsgTooManyColours = 2,
    MsgColoursReduced = 3,
    MsgCompanionMissing = 4,
    MsgCompanionTooOld = 7,
    MsgCompanionStarting = 9,
    MsgShapeSaved = 10,
    MsgNotAPicture = 11,
    MsgProjectNotSaved = 12,
    MsgPatternNotWritten = 13,
    MsgProjectUnreadable = 14,
    MsgPictureNotSaved = 15,
    MsgStepNotSaved = 16,
    MsgPaletteUnusable = 17,
    MsgPicturePartial = 18,
    // After Reduce colours with the isolated stitch removal: the stitches replaced (text 1), and
    // with a rate worth telling (text 2) message 3 after it, whose count is then text 3.
    MsgIsolatedReplaced = 19,
    MsgShapeNotSaved = 30,
    MsgGreeting = 93,
    // The pattern editor: a thread table already full; its undo memory not written or not read.
    MsgThreadTableFull = 40,
    MsgEditorUndoNotKept = 41,
    MsgEditorUndoLost = 42,
    // Help and the printed chart: a missing help page, a link that nothing opens, a chart that
    // was not printed or not written.
    MsgHelpMissing = 60,
    MsgLinkNotOpened = 61,
    MsgChartNotPrinted = 62,
    MsgChartNotWritten = 63,
    MsgUpdateFailed = -2,
    MsgUpdateNone = -3,
    MsgDownloadFailed = -4,
    MsgInstallerNotStarted = -5,
};

enum QuestionId : int {
    AskSaveWork = 0,
    AskReplaceShape = 1,
    AskEditorQuestion = 2,
    AskOneStep = 3,
    AskUpdate = -1,
};

struct WarnText {
    QString text;
    WarnMode mode = WarnMode::Message;
};

// `site` is the maker's web site of the settings; "" gives MakerWebSite.
WarnText ComposeMessage(const TextCatalog& catalog, int id, const QString& text1 = {}, const QString& text2 = {},
                        const QString& site = {});
// Question -1 takes its %2..%4 from `text1` (new version), `text2` (download file name) and
// `releaseNotes` (English, French).
WarnText ComposeQuestion(const TextCatalog& catalog, int id, const QString& text1 = {}, const QString& text2 = {},
                         const QStringList& releaseNotes = {}, const QString& site = {});

}  // namespace bw

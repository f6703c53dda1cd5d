/*
 * Provides helpers that every window calls through an AppContext. They play sounds gated by the
 * settings and a one-shot mute, compose catalogue messages and questions and show them through the
 * Services prompter, switch the application-wide wait cursor, and move the focus and the mouse
 * pointer to a control. The message and question helpers call services.prompter without a null
 * check, while PlaySound skips playback when no sound device is set.
 */
#include "ui/common/Shell.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "model/work/AppState.h"
#include "ui/common/Services.h"

namespace bw {

void PlaySound(AppContext& ctx, int number, bool wait) {
    AppState& s = ctx.state;
    if (s.settings.playSounds && !s.muteNextSound && ctx.services.sound) {
        const QString file =
            s.folders.Sub(QStringLiteral("Sounds")) + QStringLiteral("/BrindlewaxPic%1.wav").arg(number);
        ctx.services.sound->Play(file, wait);
    }
    // The mute is cleared even when nothing played, so it silences exactly one call.
    s.muteNextSound = false;
}

void ShowMessage(AppContext& ctx, QWidget* owner, int messageId, const QString& text1, const QString& text2) {
    const WarnText w = ComposeMessage(ctx.state.catalog, messageId, text1, text2, ctx.state.settings.makerWebSite);
    // The pressed button is discarded; owner->update then repaints the owner once the dialog has
    // closed.
    ctx.services.prompter->Show(owner, w, messageId, false);
    if (owner) owner->update();
}

int AskQuestion(AppContext& ctx, QWidget* owner, int questionId, const QString& text1, const QString& text2) {
    const WarnText w =
        ComposeQuestion(ctx.state.catalog, questionId, text1, text2, {}, ctx.state.settings.makerWebSite);
    // Question texts are composed with an empty extra argument; the answer is passed through
    // unchanged as 0, 1 or 2.
    const int answer = ctx.services.prompter->Show(owner, w, questionId, true);
    if (owner) owner->update();
    return answer;
}

void SetBusy(bool on) {
    // With no active application window, neither switching on nor switching off touches the
    // cursor.
    if (!QApplication::activeWindow()) return;
    if (on) {
        // A second "on" does not stack another override, while "off" pops every stacked override,
        // including any set elsewhere.
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void PointAtDefaultButton(QWidget* control) {
    if (!control) return;
    control->setFocus();
    // The centre is computed in the control's own coordinates and mapped to screen coordinates for
    // QCursor.
    const QPoint centre(control->width() / 2, control->height() / 2);
    QCursor::setPos(control->mapToGlobal(centre));
}

}  // namespace bw

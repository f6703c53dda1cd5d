// The small operations every window uses: sounds, messages and questions, the busy pointer
// and pointing at a dialog's default button.
#pragma once

#include <QString>

class QWidget;

namespace bw {

struct AppState;
struct Services;

struct AppContext {
    AppState& state;
    Services& services;
};

// Plays sound 1 (a command starts), 2 (finished) or 3 (undo / redo) when sounds are on and
// the next sound is not muted; the mute is cleared in every case.
void PlaySound(AppContext& ctx, int number, bool wait);
void ShowMessage(AppContext& ctx, QWidget* owner, int messageId, const QString& text1 = {}, const QString& text2 = {});
int AskQuestion(AppContext& ctx, QWidget* owner, int questionId, const QString& text1 = {}, const QString& text2 = {});
// Hourglass on or off; one "off" ends any number of "on".
void SetBusy(bool on);
// Gives the control the focus and moves the mouse pointer to its centre.
void PointAtDefaultButton(QWidget* control);

}  // namespace bw

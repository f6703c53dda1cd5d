// A short-lived note at the foot of a window that confirms what a command did ("Project saved:
// /home/ann/rose.bwp"), gone after a few seconds or at the next note.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace bw {

// Shows `text` at the bottom left of `window` for `milliseconds`.
void ShowStatusNote(QWidget* window, const QString& text, int milliseconds = 6000);
// The window's note (nullptr before the first), for tests.
QLabel* StatusNoteOf(const QWidget* window);

}  // namespace bw

/*
 * Qt-backed implementations of the window-side seams: the message prompter runs the program's Warn
 * dialog modally, the file dialogs wrap QFileDialog, and the sound device keeps one QSoundEffect
 * per file path for as long as it lives, so repeated plays of a file reuse the same loaded effect.
 */
#include "app/Services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "app/Shell.h"
#include "app/Warn.h"

namespace bw {

// The id and question flag are ignored; the result is whatever the Warn dialog's exec returns.
int WarnPrompter::Show(QWidget* owner, const WarnText& text, int /*id*/, bool /*question*/) {
    Warn dialog(ctx_, owner, text);
    return dialog.exec();
}

QString QtFileDialogs::Ask(QWidget* owner, const FileRequest& r) {
    // With folder "/a" and file name "x.png" the dialog starts at "/a/x.png"; an empty file name
    // starts it at the folder alone.
    const QString start = r.fileName.isEmpty() ? r.folder : r.folder + QLatin1Char('/') + r.fileName;
    // QFileDialog separates several filters with ";;".
    const QString filter = r.filters.join(QStringLiteral(";;"));
    return r.save ? QFileDialog::getSaveFileName(owner, r.title, start, filter)
                  : QFileDialog::getOpenFileName(owner, r.title, start, filter);
}

QtSoundDevice::QtSoundDevice() = default;
QtSoundDevice::~QtSoundDevice() = default;

void QtSoundDevice::Play(const QString& file, bool wait) {
    if (!QFileInfo::exists(file)) return;
    // operator[] inserts an empty pointer the first time a path is seen, so the effect is created
    // once per path and reused afterwards.
    auto& effect = effects_[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file));
    }
    // A source that failed to load stays cached in its error state, so every later call for that
    // path returns here too.
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();
    if (!wait) return;
    // Without an audio device the effect never starts; do not wait for it longer than a sound.
    QDeadlineTimer deadline(1500);
    // The wait ends when playback stops, when loading ends without playing, or after 1500 ms; user
    // input is not handled during the wait.
    while (!deadline.hasExpired() && (effect->isPlaying() || effect->status() == QSoundEffect::Loading))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

}  // namespace bw

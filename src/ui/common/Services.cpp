/*
 * Provides the real implementations behind the Services seams: the Warn message dialog, a
 * QFileDialog driven by a FileRequest, the system printer dialog and a sound player that keeps one
 * QSoundEffect per file. DialogFilters turns the program's pipe-separated filter text into the
 * "description (patterns)" strings that FileRequest::filters holds and that SingleSuffix reads
 * back. PrintDialogsOf uses the printer dialog a Services names, or one shared QtPrintDialogs when
 * none is set.
 */
#include "ui/common/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSoundEffect>
#include <QUrl>

#include "ui/common/Shell.h"
#include "ui/dialogs/Warn.h"

namespace bw {

// The id and question flags are not used here; the returned button code comes directly from the
// Warn dialog's exec or ExecBesideOwner.
int WarnPrompter::Show(QWidget* owner, const WarnText& text, int /*id*/, bool /*question*/) {
    Warn dialog(ctx_, owner, text);
    // Inside another modal dialog the windows beneath are blocked by it already.
    return QApplication::activeModalWidget() ? dialog.exec() : dialog.ExecBesideOwner();
}

// Takes the parts two at a time, as description then patterns. For example,
// "Bitmaps|*.bmp;*.dib|GIF|*.gif" gives "Bitmaps (*.bmp *.dib)" and "GIF (*.gif)". A trailing part
// that has no partner is dropped by the i + 1 < size test.
QStringList DialogFilters(const QString& pipeText) {
    const QStringList parts = pipeText.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Patterns inside one Qt filter are separated by spaces, so the program's semicolons are
        // turned into spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

namespace {

// "bmp" for a filter whose only pattern is "*.bmp"; "" otherwise.
QString SingleSuffix(const QString& filter) {
    // Takes the last pair of parentheses, so a description that contains its own parentheses still
    // yields the patterns. "GIF (*.gif)" gives "gif"; "Pictures (*.bmp *.gif)" contains a space
    // and gives "".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return {};
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.contains(QLatin1Char(' '))) return {};
    return pattern.mid(2);
}

}  // namespace

bool QtPrintDialogs::Ask(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogs& PrintDialogsOf(const Services& services) {
    // A function-local static: one system dialog object, created on first use and shared by every
    // Services that leaves printing unset.
    static QtPrintDialogs system;
    return services.printing ? *services.printing : system;
}

QString QtFileDialogs::Ask(QWidget* owner, const FileRequest& r) {
    QFileDialog dialog(owner, r.title);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(r.filters);
    const QFileInfo proposed(r.fileName);
    // An absolute proposal starts in its own folder with only the base name preselected. For
    // example, "/home/x/rose.bwp" opens "/home/x" with "rose.bwp" selected. A relative name is
    // selected inside r.folder.
    if (!r.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        dialog.setDirectory(r.folder);
        if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    }
    if (r.save && !r.filters.isEmpty()) {
        // A name typed without an extension takes the one of the chosen filter, so that
        // "Picture" with "*.gif" chosen saves Picture.gif (the overwrite question then asks
        // about the file really written).
        dialog.setDefaultSuffix(SingleSuffix(r.filters.front()));
        // The dialog is also the connection's context, so the lambda's reference to the stack
        // dialog cannot outlive it.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(SingleSuffix(filter)); });
    }
    // Repeats only when an open dialog refuses a read-only file. The warning is shown and the
    // dialog opens again. Cancelling, or an empty selection, returns "".
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return {};
        if (r.save || !r.refuseReadOnly || QFileInfo(chosen.front()).isWritable()) return chosen.front();
        QMessageBox::warning(&dialog, r.title,
                             QStringLiteral("%1\n\nThis file is read-only. Please choose another file.")
                                 .arg(QDir::toNativeSeparators(chosen.front())));
    }
}

QtSoundDevice::QtSoundDevice() = default;
QtSoundDevice::~QtSoundDevice() = default;

// A missing file plays nothing and creates no cache entry. The first call for an existing file
// inserts an empty pointer through operator[] and then fills it.
void QtSoundDevice::Play(const QString& file, bool wait) {
    if (!QFileInfo::exists(file)) return;
    auto& effect = effects_[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file));
    }
    // An effect that failed to load stays cached in the Error state, so later calls for the same
    // file return here without loading it again.
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();
    if (!wait) return;
    // Without an audio device the effect never starts; do not wait for it longer than a sound.
    QDeadlineTimer deadline(1500);
    // Events are pumped in slices of at most 10 ms, with user input excluded, so playback
    // progresses while clicks and keys wait. The wait ends after 1.5 s at the latest.
    while (!deadline.hasExpired() && (effect->isPlaying() || effect->status() == QSoundEffect::Loading))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

}  // namespace bw

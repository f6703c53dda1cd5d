/*
 * Writes and restores the numbered snapshots of the picture, the pattern state and, when given,
 * the backstitch lines as files in the working folder, and moves between them for Undo and Redo.
 * SaveStep and RestoreStep do the file work on a StepWork whose references point at the caller's
 * live state. UndoStep and RedoStep only shift the shared step counter around those two calls.
 * Undo first saves the screen as step counter + 1 so that Redo can find it as counter + 2.
 */
#include "model/pattern/Steps.h"

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "image/BmpFile.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/StepData.h"

namespace bw {
namespace {

// Goes through UTF-16 so a working folder with non-ASCII characters keeps its name on every
// platform.
std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

QString StepPictureName(int n) { return QLatin1String(StepFilePrefix) + QString::number(n) + QStringLiteral(".bmp"); }

QString StepDataName(int n) { return QLatin1String(StepFilePrefix) + QString::number(n) + QStringLiteral(".dat"); }

QString StepLinesName(int n) { return QLatin1String(StepFilePrefix) + QString::number(n) + QStringLiteral(".bst"); }

QString StepLinesPath(const QString& workFolder, int n) { return workFolder + QLatin1Char('/') + StepLinesName(n); }

QString StepPicturePath(const QString& workFolder, int n) { return workFolder + QLatin1Char('/') + StepPictureName(n); }

QString StepDataPath(const QString& workFolder, int n) { return workFolder + QLatin1Char('/') + StepDataName(n); }

// The counter is restored on every failing branch, but files already written in this call stay on
// disk.
bool SaveStep(StepWork& w, bool dataOnly, bool dropLater, QString* error) {
    const int before = w.stepCounter;
    std::string why;
    if (!dataOnly) {
        ++w.stepCounter;
        // Steps are scratch files of this run: no flush to the disk before the rename.
        if (!WriteBmpFile(FsPath(StepPicturePath(w.folder, w.stepCounter)), w.picture, why, false)) {
            w.stepCounter = before;
            if (error) *error = QString::fromStdString(why);
            return false;
        }
    }
    const QByteArray data = EncodeStepData(w.pattern);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    // The ".dat" is written under the counter as it stands now, which is the raised one when a
    // picture was just written.
    if (!WriteFileAtomically(FsPath(StepDataPath(w.folder, w.stepCounter)),
                             {bytes, static_cast<std::size_t>(data.size())}, why, false)) {
        w.stepCounter = before;
        if (error) *error = QString::fromStdString(why);
        return false;
    }
    if (w.lines) {
        const QString linesPath = StepLinesPath(w.folder, w.stepCounter);
        // An empty list deletes the ".bst" so that a later restore of this step finds no file and
        // clears the lines.
        if (w.lines->empty()) {
            QFile::remove(linesPath);
        } else {
            const QByteArray lines = EncodeBackstitches(*w.lines);
            const auto* b = reinterpret_cast<const std::uint8_t*>(lines.constData());
            if (!WriteFileAtomically(FsPath(linesPath), {b, static_cast<std::size_t>(lines.size())}, why, false)) {
                w.stepCounter = before;
                if (error) *error = QString::fromStdString(why);
                return false;
            }
        }
    }
    // The loop runs only after every write succeeded, so a failed save drops nothing; from counter
    // 5 it removes steps 6 to 99.
    if (dropLater) {
        for (int k = w.stepCounter + 1; k <= LastDroppedStep; ++k)
            for (const QString& file :
                 {StepPicturePath(w.folder, k), StepDataPath(w.folder, k), StepLinesPath(w.folder, k)})
                if (QFile::exists(file)) QFile::remove(file);
    }
    return true;
}

RestoredStep RestoreStep(StepWork& w, int n) {
    RestoredStep done;
    std::string why;
    PixelBuffer picture;
    // The picture is read into a local buffer so a failed read leaves the picture on screen
    // untouched.
    if (ReadBmpFile(FsPath(StepPicturePath(w.folder, n)), picture, why)) {
        w.picture = std::move(picture);
        done.picture = true;
    }
    // A step file is a few kilobytes at most (255 entries with two 16-bit texts each).
    constexpr qint64 MaxStepData = 2 + 3 + 1 + 255 + 2 + 255 * (19 + 2 * 65535);
    QByteArray bytes;
    if (ReadFileBytes(StepDataPath(w.folder, n), MaxStepData, bytes)) {
        QString reason;
        // The reason is discarded; the caller only sees whether the data half was loaded.
        done.data = DecodeStepData(bytes, w.pattern, reason);
    }
    if (w.lines) {
        const QString linesPath = StepLinesPath(w.folder, n);
        QByteArray lineBytes;
        // A missing ".bst" means the step had no lines; an unreadable one leaves the current lines
        // alone.
        if (!QFile::exists(linesPath)) w.lines->clear();
        else if (ReadFileBytes(linesPath, 8 + qint64(MaxBackstitches) * 10, lineBytes))
            DecodeBackstitches(lineBytes, *w.lines);
    }
    return done;
}

void ResetSteps(const QString& workFolder, int& stepCounter, PatternInfo& info) {
    stepCounter = 0;
    info.Clear();
    // The counter and the information are cleared even when there is no folder to clean.
    if (workFolder.isEmpty()) return;
    QDir dir(workFolder);
    const QStringList files = dir.entryList({QLatin1String(StepFilePrefix) + QStringLiteral("*.bmp"),
                                             QLatin1String(StepFilePrefix) + QStringLiteral("*.dat"),
                                             QLatin1String(StepFilePrefix) + QStringLiteral("*.bst")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) QFile::remove(dir.filePath(name));
}

bool CanUndo(int stepCounter) { return stepCounter > 0; }

bool CanRedo(const QString& workFolder, int stepCounter) {
    // After an undo from counter 3 the screen was saved as step 4 and the counter is 2, so Redo
    // looks for step 4.
    return QFile::exists(StepPicturePath(workFolder, stepCounter + 2));
}

StepMove UndoStep(StepWork& w, QString* error) {
    if (w.stepCounter <= 0) return StepMove::None;
    const int before = w.stepCounter;
    // Keep the state on screen as the next step first: should that fail, undoing would lose it.
    if (!SaveStep(w, false, false, error)) return StepMove::Failed;
    // SaveStep raised the counter to before + 1; it is put back before reading step `before`.
    w.stepCounter = before;
    RestoreStep(w, before);
    // Example: counter 3 saves the screen as step 4, shows step 3 and leaves the counter at 2.
    w.stepCounter = before - 1;
    return StepMove::Moved;
}

StepMove RedoStep(StepWork& w) {
    if (!CanRedo(w.folder, w.stepCounter)) return StepMove::None;
    // With the counter at 2 this shows step 4, and the counter becomes 3.
    RestoreStep(w, w.stepCounter + 2);
    ++w.stepCounter;
    return StepMove::Moved;
}

}  // namespace bw

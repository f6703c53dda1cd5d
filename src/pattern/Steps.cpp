/*
 * Clears the recorded steps of a working folder by deleting its step files.
 */
#include "pattern/Steps.h"

#include <QDir>
#include <QFile>

namespace bw {

void ResetSteps(const QString& workFolder, int& stepCounter, PatternInfo& info) {
    stepCounter = 0;
    info.Clear();
    // The counter and information are reset first, so a work without a folder still starts afresh.
    if (workFolder.isEmpty()) return;
    QDir dir(workFolder);
    const QStringList files = dir.entryList({QStringLiteral("BrindlewaxPic*.bmp"), QStringLiteral("BrindlewaxPic*.dat")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) QFile::remove(dir.filePath(name));
}

}  // namespace bw

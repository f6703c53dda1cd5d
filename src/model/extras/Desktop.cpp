#include "model/extras/Desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace bw {

bool SystemDesktop::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool SystemDesktop::StartInstaller(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    // The installer is a program of its own: started directly with no arguments, never through
    // a shell, in its own folder.
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

}  // namespace bw

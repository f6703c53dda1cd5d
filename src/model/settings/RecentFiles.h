// The File menu's list of recent files: the projects and pictures last opened or saved, newest
// first, kept in the configuration.
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

inline constexpr int MaxRecentFiles = 8;

// Puts `path` first (an entry naming the same file leaves its old place); at most
// MaxRecentFiles entries stay.
void AddRecentFile(QStringList& recent, const QString& path);
// Drops the entries whose file no longer exists; true when any went.
bool DropMissingRecentFiles(QStringList& recent);
// Whether a file opens as a project (".bwp", any case) rather than as a picture.
bool IsProjectFileName(const QString& path);

}  // namespace bw

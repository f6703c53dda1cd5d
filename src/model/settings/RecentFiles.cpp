/*
 * Keeps the File menu's recent list. AddRecentFile stores each path absolute and cleaned, removes
 * every entry that SameFile matches, puts the new one first and trims the list to MaxRecentFiles.
 * DropMissingRecentFiles removes entries that are not existing files.
 */
#include "model/settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace bw {
namespace {

// Two paths match when their cleaned texts are equal, or when both resolve to the same canonical
// path; a missing file has an empty canonical path, so it matches only by text.
bool SameFile(const QString& a, const QString& b) {
    if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

void AddRecentFile(QStringList& recent, const QString& path) {
    if (path.isEmpty()) return;
    // A relative path is resolved against the current directory before it is compared or stored.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    recent.removeIf([&](const QString& entry) { return SameFile(entry, absolute); });
    recent.prepend(absolute);
    while (recent.size() > MaxRecentFiles) recent.removeLast();
}

bool DropMissingRecentFiles(QStringList& recent) {
    const qsizetype before = recent.size();
    recent.removeIf([](const QString& entry) { return !QFileInfo(entry).isFile(); });
    return recent.size() != before;
}

bool IsProjectFileName(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("bwp"), Qt::CaseInsensitive) == 0;
}

}  // namespace bw

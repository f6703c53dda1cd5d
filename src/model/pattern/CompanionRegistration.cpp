/*
 * Rewrites an INI file so that its [Software\Brindlewax] section holds one InstDir and one Version
 * entry. The file is read as ANSI text and split into lines, and the old entries are removed from
 * every copy of the section. The new pair goes right below the first section head, or into a new
 * section at the end. The whole text is then written back with LF line breaks.
 */
#include "model/pattern/CompanionRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/Ansi.h"
#include "model/files/SafeFiles.h"

namespace bw {

bool RegisterCompanion(const QString& iniPath, const QString& instDir, const QString& version, QString* error) {
    const QString section = QStringLiteral("Software\\Brindlewax");
    QStringList lines;
    if (QFileInfo::exists(iniPath)) {
        QByteArray bytes;
        if (!ReadFileBytes(iniPath, 1024 * 1024, bytes, error)) return false;
        QString text = FromAnsi(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines = text.split(QLatin1Char('\n'));
        // The final newline leaves an empty last piece; dropping it keeps each rewrite from adding
        // a blank line.
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    }
    // Drop the old entries of the section and put the new ones right after its head.
    qsizetype head = -1;
    bool inSection = false;
    // The index advances only when no line was removed, since removeAt shifts the next line into
    // place i.
    for (qsizetype i = 0; i < lines.size();) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            // Only the first head counts, so with the section repeated the new entries land in its
            // first copy.
            if (inSection && head < 0) head = i;
        } else if (inSection) {
            const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
            if (line.contains(QLatin1Char('=')) && (name.compare(QLatin1String("InstDir"), Qt::CaseInsensitive) == 0 ||
                                                    name.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0)) {
                lines.removeAt(i);
                continue;
            }
        }
        ++i;
    }
    const QStringList entries = {QStringLiteral("InstDir=") + instDir, QStringLiteral("Version=") + version};
    if (head < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        lines << entries;
    } else {
        for (qsizetype k = 0; k < entries.size(); ++k) lines.insert(head + 1 + k, entries[k]);
    }
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    const QByteArray bytes = ToAnsi(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return WriteFileBytes(iniPath, bytes, error);
}

}  // namespace bw

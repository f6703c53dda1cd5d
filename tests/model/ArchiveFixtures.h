// Archives made in the test with the real archiver: files written to a scratch folder, packed,
// then entries renamed to whatever name a hostile archive might carry.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <ostream>
#include <utility>
#include <vector>

#include "model/pattern/Archive.h"
#include "support/TestSupport.h"

namespace bw::test {

inline QString Archiver() { return FindArchiver(QStringLiteral(BW_PROGRAM_FOLDER)); }

struct ArchiveLayout {
    std::vector<std::pair<QString, QByteArray>> files;  // name (may hold a folder) and content
    std::vector<std::pair<QString, QString>> links;     // link name and target
    std::vector<std::pair<QString, QString>> renames;   // entry renamed after packing
};

// Builds `archive` (format by its extension) in `scratch`, a folder of its own.
inline bool MakeArchive(const QString& scratch, const QString& archive, const ArchiveLayout& layout) {
    QDir().mkpath(scratch);
    QStringList names;
    for (const auto& [name, bytes] : layout.files) {
        WriteFile(scratch + QLatin1Char('/') + name, bytes);
        names << name;
    }
    for (const auto& [name, target] : layout.links) {
        if (!QFile::link(target, scratch + QLatin1Char('/') + name)) return false;
        names << name;
    }
    QStringList add{QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-snl"), archive};
    const CommandResult packed = [&] {
        const QString here = QDir::currentPath();
        QDir::setCurrent(scratch);
        CommandResult r = RunProgram(Archiver(), add + names);
        QDir::setCurrent(here);
        return r;
    }();
    if (packed.code != 0) return false;
    for (const auto& [from, to] : layout.renames)
        if (RunProgram(Archiver(), {QStringLiteral("rn"), QStringLiteral("-bd"), archive, from, to}).code != 0)
            return false;
    return true;
}

}  // namespace bw::test

// Registers the companion viewer where View and print looks for it: the entries "InstDir" and
// "Version" under [Software\Brindlewax] of an INI file that stands for a registry root.
#pragma once

#include <QString>

namespace bw {

// Sets InstDir and Version in the section, keeping every other line of the file; creates the
// file and its folder when missing. The file is replaced whole. False with a reason on failure.
bool RegisterCompanion(const QString& iniPath, const QString& instDir, const QString& version,
                       QString* error = nullptr);

}  // namespace bw

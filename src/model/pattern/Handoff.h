// The hand-off to the companion program that views and prints patterns: the settings reader
// that finds its installation (registry roots read from INI files here), the version check
// and its command line.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace bw {

// Where a registry root is read from on this system: an INI file whose sections are key paths
// ("[Software\Brindlewax]") and whose entries are "name=value".
//   HKLM            the user's own "HKLM.ini" (below) when it exists, else
//                   $XDG_CONFIG_DIRS (default /etc/xdg): the first "<dir>/Brindlewax/HKLM.ini" that exists
//   HKCU, HKU, HKDD, HKCC, HKCR
//                   $XDG_CONFIG_HOME (default ~/.config) + "/Brindlewax/<root>.ini"
// "" for a name that is no registry root. The companion's installer writes
// "InstDir" and "Version" under [Software\Brindlewax] of the HKLM file.
QString RegistryRootFile(const QString& root);
// The per-user file of a root: $XDG_CONFIG_HOME (default ~/.config) + "/Brindlewax/<root>.ini".
// A companion installed for one user (or built from the sources) registers its HKLM entries there.
QString UserRegistryRootFile(const QString& root);

struct SettingValue {
    int status = 0;  // 0 read; 2 no such key or value; 99 no such root
    QVariant value;  // the default unless the read succeeded
};

// ReadSetting: root "HKCU", "HKLM", "HKU", "HKDD", "HKCC", "HKCR" (any case), or the path of an
// existing INI file; `section` the key path or INI section; `type` "S" text, "B" true/false,
// "D" a 32-bit number (any case). Sections and names compare without regard to case. An INI
// text gives at most 254 characters. An unknown root gives status 99 and the default.
SettingValue ReadSetting(const QString& root, const QString& section, const QString& name, const QString& type,
                         const QVariant& defaultValue);

// The oldest companion that understands the hand-off switch.
inline constexpr const char* CompanionMinimumVersion = "1.07.23";
// The default six hexadecimal digits of the hand-off switch (a setting).
inline constexpr const char* DefaultHandOffCode = "B7E51A";

struct CompanionCall {
    bool installed = false;  // an installation folder was found
    bool tooOld = false;     // Version sorts before the minimum (an empty one does)
    QString program;         // <InstDir>/Brindlewax.exe
    QStringList arguments;   // "/G<code>" (not for an old companion), then the pattern file
};

// Where the companion is installed and its version, as View and print finds it.
struct CompanionInstall {
    QString instDir;  // "" when no companion was found
    QString version;
};

// The companion View and print starts: first the one that came with this program, beside it in
// the program folder or in its "Companion" subfolder (where the package installs it), which is
// this program's version; then the one registered under [Software\Brindlewax] of the HKLM
// file (InstDir and Version). A folder counts when it holds an executable "Brindlewax.exe".
CompanionInstall FindCompanion(const QString& programFolder);

// What View and print starts, from the two texts of the companion's installation.
CompanionCall PlanCompanionCall(const QString& instDir, const QString& version, const QString& patternFile,
                                const QString& handOffCode);

}  // namespace bw

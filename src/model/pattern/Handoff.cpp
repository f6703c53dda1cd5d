/*
 * Finds the companion program and plans its command line through registry-style settings kept in
 * INI files. Root names map to files under the XDG config folders (RegistryRootFile,
 * UserRegistryRootFile). ReadSetting reads one typed value from such a file or from a named INI
 * file, and FindIniValue does the line scan for both. FindCompanion prefers a companion shipped
 * beside the program and falls back on the HKLM entries. Its instDir and version are the inputs
 * PlanCompanionCall turns into a program path and arguments.
 */
#include "model/pattern/Handoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Ansi.h"
#include "base/Version.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

const char* const RootNames[] = {"HKCU", "HKLM", "HKU", "HKDD", "HKCC", "HKCR"};

bool IsRootName(const QString& root) {
    for (const char* name : RootNames)
        if (root.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The value of `name` in `section` of the INI bytes; false when absent.
bool FindIniValue(const QByteArray& bytes, const QString& section, const QString& name, QString& value) {
    // The first match in any copy of the section wins; blank lines and lines starting with ';' are
    // skipped, and the CR of CR LF files goes with trimmed().
    bool inSection = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = FromAnsi(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        // The name ends at the first '=', so a value may hold more of them; a line without '=' is
        // no entry.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        value = line.mid(eq + 1).trimmed();
        // A value wrapped in matching quotes loses them, so Version="1.08" gives 1.08, while a
        // lone or mismatched quote stays.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return true;
    }
    return false;
}

bool ReadIni(const QString& path, QByteArray& bytes) {
    // Settings files are small; a huge file is not one.
    return ReadFileBytes(path, 1024 * 1024, bytes);
}

}  // namespace

QString UserRegistryRootFile(const QString& root) {
    if (!IsRootName(root)) return {};
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    // The root is upper-cased for the file name, so "hkcu" reads <config>/Brindlewax/HKCU.ini.
    return home + QStringLiteral("/Brindlewax/") + root.toUpper() + QStringLiteral(".ini");
}

QString RegistryRootFile(const QString& root) {
    if (!IsRootName(root)) return {};
    const QString upper = root.toUpper();
    if (upper == QLatin1String("HKLM")) {
        // A companion registered for this user only comes first.
        const QString user = UserRegistryRootFile(root);
        if (QFileInfo::exists(user)) return user;
        QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
        if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
        const QStringList list = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString& dir : list) {
            const QString path = dir + QStringLiteral("/Brindlewax/HKLM.ini");
            if (QFileInfo::exists(path)) return path;
        }
        // When no file exists yet, the path names the first configured folder, the one looked at
        // first.
        return list.value(0) + QStringLiteral("/Brindlewax/HKLM.ini");
    }
    return UserRegistryRootFile(root);
}

SettingValue ReadSetting(const QString& root, const QString& section, const QString& name, const QString& type,
                         const QVariant& defaultValue) {
    // Every path starts from status 0 and the default, so each failure below keeps the default
    // value.
    SettingValue result{0, defaultValue};
    QByteArray bytes;
    QString text;
    if (IsRootName(root)) {
        // A registry root: the key must exist and the value be readable as its type.
        if (!ReadIni(RegistryRootFile(root), bytes) || !FindIniValue(bytes, section, name, text)) {
            result.status = 2;
            return result;
        }
        const QString t = type.toUpper();
        if (t == QLatin1String("S")) {
            result.value = text;
        } else if (t == QLatin1String("B")) {
            bool ok = false;
            // Any integer counts, non-zero meaning true; otherwise only the words true and false,
            // in any case, are read.
            const int n = text.toInt(&ok);
            if (ok) result.value = n != 0;
            else if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) result.value = true;
            else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) result.value = false;
            else result.status = 13;  // not a value of this type
        } else if (t == QLatin1String("D")) {
            bool ok = false;
            const qint64 n = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                       : text.toLongLong(&ok);
            // Signed and unsigned 32-bit texts are both taken and stored as the same bits:
            // 4294967295 or 0xFFFFFFFF gives -1, while 4294967296 gives status 13.
            if (ok && n >= INT32_MIN && n <= 0xFFFFFFFFLL) result.value = static_cast<qint32>(static_cast<quint32>(n));
            else result.status = 13;
        } else {
            result.status = 13;
        }
        return result;
    }
    if (!root.isEmpty() && QFileInfo(root).isFile()) {
        // An INI file root reads text only; any other type returns the default with status 0.
        if (type.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0) return result;
        // The entry, or the default, through a 255-character buffer with its terminating NUL.
        if (ReadIni(root, bytes) && FindIniValue(bytes, section, name, text)) result.value = text.left(254);
        else result.value = defaultValue.toString().left(254);
        return result;
    }
    // Neither a root name nor an existing file, the empty root included.
    result.status = 99;
    return result;
}

CompanionInstall FindCompanion(const QString& programFolder) {
    if (!programFolder.isEmpty()) {
        // The program folder is tried before its Companion subfolder; the first executable
        // Brindlewax.exe wins and reports this program's own version.
        for (const QString& folder : {programFolder, QDir(programFolder).filePath(QStringLiteral("Companion"))}) {
            const QFileInfo program(QDir(folder).filePath(QStringLiteral("Brindlewax.exe")));
            if (program.isFile() && program.isExecutable())
                return {QDir::cleanPath(program.absolutePath()), QLatin1String(ProgramVersionText)};
        }
    }
    const QString section = QStringLiteral("Software\\Brindlewax");
    CompanionInstall registered;
    // Both entries default to an empty text, so a missing registration leaves instDir empty, which
    // PlanCompanionCall treats as not installed.
    registered.instDir =
        ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("InstDir"), QStringLiteral("S"), QString())
            .value.toString();
    registered.version =
        ReadSetting(QStringLiteral("HKLM"), section, QStringLiteral("Version"), QStringLiteral("S"), QString())
            .value.toString();
    return registered;
}

CompanionCall PlanCompanionCall(const QString& instDir, const QString& version, const QString& patternFile,
                                const QString& handOffCode) {
    CompanionCall call;
    call.installed = !instDir.isEmpty();
    // Without a folder the call stays empty: no program and no arguments.
    if (!call.installed) return call;
    // Versions compare character by character by code, so "1.07.3" is newer than "1.07.23".
    call.tooOld = version < QLatin1String(CompanionMinimumVersion);
    call.program = QDir(instDir).filePath(QStringLiteral("Brindlewax.exe"));
    // An old companion still gets the pattern file, only without the switch; with code B7E51A the
    // arguments are "/GB7E51A" then the file.
    if (!call.tooOld) call.arguments << QStringLiteral("/G") + handOffCode;
    call.arguments << patternFile;
    return call;
}

}  // namespace bw

#include "model/pattern/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <set>

#include "base/Shared.h"
#include "model/pattern/Steps.h"

namespace bw {
namespace {

// Runs the archiver with an argument list and collects its standard output, keeping the
// window alive meanwhile as RunAndWait does.
int RunAndCapture(const QString& program, const QStringList& arguments, QByteArray& out) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) return -1;
    while (!p.waitForFinished(20)) {
        out += p.readAllStandardOutput();
        if (p.state() == QProcess::NotRunning) break;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

// "-tzip" or "-t7z" by the archive's first bytes; "" for anything else. Naming the type keeps
// the archiver from guessing among all the formats it knows.
QString TypeSwitch(const QString& archive) {
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.read(6);
    if (head.startsWith("PK\x03\x04")) return QStringLiteral("-tzip");
    if (head == QByteArrayView("7z\xBC\xAF\x27\x1C", 6)) return QStringLiteral("-t7z");
    return {};
}

}  // namespace

QString FindArchiver(const QString& programFolder) {
    const QString link = programFolder + QStringLiteral("/7z.exe");
    const QFileInfo info(link);
    // exists() follows the link: a dangling link counts as missing.
    if (info.exists() && info.isExecutable()) return link;
    for (const QString& name : {QStringLiteral("7z"), QStringLiteral("7zz")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool ArchiveAdd(const QString& archiver, const QString& archive, const QString& pattern, QString& error) {
    if (archiver.isEmpty()) {
        error = QStringLiteral("no archiver was found");
        return false;
    }
    // -r-: the pattern names files of the folder itself, never of its subfolders.
    const int code = RunAndWait(archiver, {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-bd"),
                                           QStringLiteral("-r-"), archive, pattern});
    if (code != 0 || !QFileInfo(archive).isFile()) {
        error = code < 0 ? QStringLiteral("the archiver could not be started")
                         : QStringLiteral("the archiver failed (exit code %1)").arg(code);
        return false;
    }
    return true;
}

bool ParseArchiveListing(const QString& listing, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    bool inEntries = false;
    std::set<QString> keys;  // of the current entry
    const QStringList lines = listing.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The archive's own properties come first; the entries follow a line of dashes.
        if (!inEntries) {
            inEntries = line.startsWith(QLatin1String("----------"));
            continue;
        }
        if (line.isEmpty()) continue;
        const auto eq = line.indexOf(QLatin1String(" = "));
        // A name holding a line break would show as a stray line or a repeated key: such a
        // listing cannot be trusted.
        if (eq <= 0) return false;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 3);
        if (key == QLatin1String("Path")) {
            entries.push_back({value, false, false});
            keys.clear();
            continue;
        }
        if (entries.empty() || !keys.insert(key).second) return false;
        ArchiveEntry& e = entries.back();
        if (key == QLatin1String("Folder")) {
            if (value.trimmed() == QLatin1String("+")) e.folder = true;
        } else if (key == QLatin1String("Attributes")) {
            // "A -rw-r--r--": the file attributes, then the POSIX mode whose first letter tells
            // a directory, a link or another special file from a plain file.
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& part : parts) {
                if (part.size() == 10 && QStringLiteral("-dlcbps").contains(part[0])) {
                    if (part[0] == QLatin1Char('d')) e.folder = true;
                    else if (part[0] != QLatin1Char('-')) e.link = true;
                } else if (part.contains(QLatin1Char('D'))) {
                    e.folder = true;
                }
            }
        } else if (key == QLatin1String("Symbolic Link") || key == QLatin1String("Hard Link") ||
                   key == QLatin1String("Link")) {
            if (!value.isEmpty()) e.link = true;
        }
    }
    return inEntries;
}

bool ArchiveList(const QString& archiver, const QString& archive, std::vector<ArchiveEntry>& entries, QString& error) {
    if (archiver.isEmpty()) {
        error = QStringLiteral("no archiver was found");
        return false;
    }
    const QString type = TypeSwitch(archive);
    if (type.isEmpty()) {
        error = QStringLiteral("the archive is neither a Zip nor a 7z archive");
        return false;
    }
    QByteArray out;
    const int code = RunAndCapture(
        archiver, {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-bd"), type, archive}, out);
    if (code != 0) {
        error = code < 0 ? QStringLiteral("the archiver could not be started")
                         : QStringLiteral("the archive cannot be read");
        return false;
    }
    if (!ParseArchiveListing(QString::fromUtf8(out), entries)) {
        error = QStringLiteral("the archive's listing cannot be read");
        return false;
    }
    return true;
}

bool IsStepFileName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^") + QLatin1String(StepFilePrefix) +
                                       QStringLiteral("[0-9]{1,5}\\.(bmp|dat)$"));
    return re.match(name).hasMatch();
}

bool ExtractStepFiles(const QString& archiver, const QString& archive, const QString& folder, QStringList& extracted,
                      QString& error) {
    extracted.clear();
    std::vector<ArchiveEntry> entries;
    if (!ArchiveList(archiver, archive, entries, error)) return false;
    if (entries.empty()) {
        error = QStringLiteral("the archive holds no files");
        return false;
    }
    std::set<QString> names;
    for (const ArchiveEntry& e : entries) {
        if (e.folder || e.link || !IsStepFileName(e.path)) {
            error = QStringLiteral("the archive holds \"%1\", which is not a step file").arg(e.path);
            return false;
        }
        names.insert(e.path);
    }

    const QString scratch = folder + QStringLiteral("/Project.unpack");
    QDir(scratch).removeRecursively();
    if (!QDir().mkpath(scratch)) {
        error = QStringLiteral("cannot make the folder %1").arg(scratch);
        return false;
    }
    const int code = RunAndWait(archiver, {QStringLiteral("x"), QStringLiteral("-o") + scratch, QStringLiteral("-y"),
                                           QStringLiteral("-bd"), TypeSwitch(archive), archive});
    bool ok = code == 0;
    if (!ok) error = QStringLiteral("the archive cannot be unpacked");
    // Only what was listed, and only plain files, leave the scratch folder.
    for (const QString& name : names) {
        if (!ok) break;
        const QString from = scratch + QLatin1Char('/') + name;
        const QFileInfo fi(from);
        if (fi.isSymLink() || !fi.isFile()) {
            ok = false;
            error = QStringLiteral("the archive did not unpack \"%1\" as a plain file").arg(name);
            break;
        }
        const QString to = folder + QLatin1Char('/') + name;
        QFile::remove(to);
        if (!QFile::rename(from, to)) {
            ok = false;
            error = QStringLiteral("cannot move \"%1\" into the working folder").arg(name);
            break;
        }
        extracted << name;
    }
    QDir(scratch).removeRecursively();
    if (!ok) {
        for (const QString& name : extracted) QFile::remove(folder + QLatin1Char('/') + name);
        extracted.clear();
    }
    return ok;
}

}  // namespace bw

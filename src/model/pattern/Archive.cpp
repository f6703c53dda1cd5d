#include "model/pattern/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <set>

#include "base/Printable.h"
#include "base/Shared.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/Steps.h"

namespace bw {
namespace {

// Runs the archiver with an argument list and collects its standard output, keeping the
// window alive meanwhile as RunAndWait does. What it says on its error channel is kept in
// `said` rather than shown. `watch`, called while it runs, stops it by returning false
// (the result is then -2).
int RunArchiver(const QString& program, const QStringList& arguments, QByteArray* out, QByteArray& said,
                const std::function<bool(const QByteArray&)>& watch = {}) {
    OutsideProgramWait waiting;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!out) p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) return -1;
    QByteArray collected;
    const auto stop = [&] {
        p.kill();
        p.waitForFinished(-1);
        return -2;
    };
    while (!p.waitForFinished(20)) {
        if (out) collected += p.readAllStandardOutput();
        said += p.readAllStandardError();
        if (said.size() > 64 * 1024) said = said.right(64 * 1024);
        if (watch && !watch(collected)) return stop();
        if (p.state() == QProcess::NotRunning) break;
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (out) collected += p.readAllStandardOutput();
    said += p.readAllStandardError();
    if (watch && !watch(collected)) return -2;
    if (out) *out = std::move(collected);
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

// The archiver's last error line, printable, for a message.
QString LastLine(const QByteArray& said) {
    const QList<QByteArray> lines = said.trimmed().split('\n');
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const QString line = QString::fromUtf8(it->trimmed());
        if (!line.isEmpty()) return Printable(line.left(200));
    }
    return {};
}

QString WithArchiverWords(const QString& error, const QByteArray& said) {
    const QString last = LastLine(said);
    return last.isEmpty() ? error : error + QStringLiteral(" (the archiver said: %1)").arg(last);
}

// The bytes of the files under a folder, the folder's own entries counted as a block each.
qint64 BytesUnder(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        total += info.isSymLink() ? 4096 : std::max<qint64>(info.size(), 4096);
    }
    return total;
}

// "-tzip" or "-t7z" by the archive's first bytes; "" for anything else. Naming the type keeps
// the archiver from guessing among all the formats it knows.
QString TypeSwitch(const QString& archive) {
    QByteArray head;
    if (!ReadFileHead(archive, 6, head)) return {};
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
    QByteArray said;
    const int code = RunArchiver(
        archiver,
        {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-r-"), archive, pattern},
        nullptr, said);
    if (code != 0 || !QFileInfo(archive).isFile()) {
        if (code < 0) error = QStringLiteral("the archiver could not be started");
        else if (said.contains("No space left") || said.contains("ENOSPC") || said.contains("File too large"))
            error = QStringLiteral("the disk is full");
        else error = WithArchiverWords(QStringLiteral("the archiver failed (exit code %1)").arg(code), said);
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
            entries.push_back({value, false, false, -1});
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
        } else if (key == QLatin1String("Size")) {
            bool ok = false;
            const qint64 size = value.trimmed().toLongLong(&ok);
            e.size = ok && size >= 0 ? size : -1;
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
    QByteArray out, said;
    // A listing of more entries than a project may hold is not read to its end: an archive of
    // a million entries would list for a long time.
    constexpr qsizetype MaxListingBytes = qsizetype(MaxArchiveEntries + 10) * 400;
    const int code =
        RunArchiver(archiver, {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-bd"), type, archive}, &out,
                    said, [](const QByteArray& listed) { return listed.size() <= MaxListingBytes; });
    if (code == -2) {
        error = QStringLiteral("the archive holds too many entries (at most %1)").arg(MaxArchiveEntries);
        return false;
    }
    if (code != 0) {
        error = code < 0 ? QStringLiteral("the archiver could not be started")
                         : WithArchiverWords(QStringLiteral("the archive cannot be read"), said);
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
                                       QStringLiteral("[0-9]{1,5}\\.(bmp|dat|bst)$"));
    return re.match(name).hasMatch();
}

bool CheckArchiveEntries(const std::vector<ArchiveEntry>& entries, QString& error, qint64 maxBytes) {
    if (entries.empty()) {
        error = QStringLiteral("the archive holds no files");
        return false;
    }
    if (entries.size() > std::size_t(MaxArchiveEntries)) {
        error = QStringLiteral("the archive holds too many entries (%1; at most %2)")
                    .arg(entries.size())
                    .arg(MaxArchiveEntries);
        return false;
    }
    std::set<QString> names;
    qint64 total = 0;
    for (const ArchiveEntry& e : entries) {
        const QString name = QuoteText(Printable(e.path));
        if (e.folder) error = QStringLiteral("the archive holds the folder %1").arg(name);
        else if (e.link) error = QStringLiteral("the archive holds the link or special file %1").arg(name);
        else if (e.path.startsWith(QLatin1Char('/')) || e.path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            error = QStringLiteral("the archive holds %1, a path outside the working folder").arg(name);
        else if (!IsStepFileName(e.path))
            error = QStringLiteral("the archive holds %1, which is not a step file").arg(name);
        else if (!names.insert(e.path).second) error = QStringLiteral("the archive holds %1 twice").arg(name);
        else if (e.size < 0) error = QStringLiteral("the archive does not tell the size of %1").arg(name);
        else if ((total += e.size) > maxBytes)
            error = QStringLiteral("the archive would unpack to more than %1 MB").arg(maxBytes >> 20);
        else continue;
        return false;
    }
    return true;
}

bool ExtractStepFiles(const QString& archiver, const QString& archive, const QString& folder, QStringList& extracted,
                      QString& error, qint64 maxBytes) {
    extracted.clear();
    std::vector<ArchiveEntry> entries;
    if (!ArchiveList(archiver, archive, entries, error)) return false;
    if (!CheckArchiveEntries(entries, error, maxBytes)) return false;
    qint64 listed = 0;
    std::set<QString> names;
    for (const ArchiveEntry& e : entries) {
        names.insert(e.path);
        listed += e.size;
    }

    const QString scratch = folder + QLatin1Char('/') + QLatin1String(UnpackFolderName);
    QDir(scratch).removeRecursively();
    if (!QDir().mkpath(scratch)) {
        error = QStringLiteral("cannot make the folder %1").arg(scratch);
        return false;
    }
    // The archiver is stopped as soon as it has written more than it listed (allowing a block
    // for each entry): a listing can lie about what the data unpacks to.
    const qint64 allowed = listed + qint64(entries.size() + 1) * 4096;
    QByteArray said;
    const int code = RunArchiver(archiver,
                                 {QStringLiteral("x"), QStringLiteral("-o") + scratch, QStringLiteral("-y"),
                                  QStringLiteral("-bd"), TypeSwitch(archive), archive},
                                 nullptr, said, [&](const QByteArray&) { return BytesUnder(scratch) <= allowed; });
    bool ok = code == 0;
    if (code == -2) error = QStringLiteral("the archive unpacks to more than it lists; it was stopped");
    else if (!ok) error = WithArchiverWords(QStringLiteral("the archive cannot be unpacked"), said);
    // Only what was listed, and only plain files, leave the scratch folder.
    for (const QString& name : names) {
        if (!ok) break;
        const QString from = scratch + QLatin1Char('/') + name;
        const QFileInfo fi(from);
        if (fi.isSymLink() || !fi.isFile()) {
            ok = false;
            error = QStringLiteral("the archive did not unpack %1 as a plain file").arg(QuoteText(name));
            break;
        }
        const QString to = folder + QLatin1Char('/') + name;
        QFile::remove(to);
        if (!QFile::rename(from, to)) {
            ok = false;
            error = QStringLiteral("cannot move %1 into the working folder").arg(QuoteText(name));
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

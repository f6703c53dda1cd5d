/*
 * Writes and reads project files and moves step files between the working folder and a project
 * file through an external archiver. EncodeProjectFile and DecodeProjectFile turn a ProjectFile
 * into bytes and back. The reader keeps a running count of the information block's unread bytes,
 * so no text can run past the block. SaveProject saves the state on screen as a step, archives the
 * step files and writes the archive wrapped by EncodeProjectFile. In one-step mode it first copies
 * step 1 aside and puts it back afterwards. UnpackProject does the reverse and keeps the extracted
 * files only when they hold the current picture.
 */
#include "model/pattern/ProjectFile.h"

#include <QDir>
#include <QFile>

#include "base/Ansi.h"
#include "base/Bytes.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/Archive.h"

namespace bw {
namespace {

// Cuts the encoded text to 255 bytes, so its length fits the single length byte written before it.
QByteArray Ansi255(const QString& text) {
    QByteArray b = ToAnsi(text);
    if (b.size() > 255) b.truncate(255);
    return b;
}

// remaining counts the block bytes still unread. Both the length byte and the text come off it,
// and a text longer than what remains fails before anything is taken.
bool ReadText8(ByteReader& r, qsizetype& remaining, QString& out) {
    if (remaining < 1) return false;
    const std::uint8_t n = r.U8();
    remaining -= 1;
    if (!r.Ok() || n > remaining) return false;
    out = FromAnsi(r.Take(n));
    remaining -= n;
    return r.Ok();
}

bool ReadText32(ByteReader& r, qsizetype& remaining, QString& out) {
    if (remaining < 4) return false;
    const std::uint32_t n = r.U32();
    remaining -= 4;
    // remaining is compared as unsigned 64-bit, so every 32-bit length is compared at its full
    // value.
    if (!r.Ok() || n > static_cast<std::uint64_t>(remaining)) return false;
    out = FromAnsi(r.Take(static_cast<qsizetype>(n)));
    remaining -= static_cast<qsizetype>(n);
    return r.Ok();
}

QString Slash(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// Puts the one-step backup of step 1 back in place.
void PutBack(const QString& folder, const char* extension) {
    const QString ext = QLatin1String(extension);
    // A backup carries "-sv" after the step number and sits beside the step file.
    const QString backup = Slash(folder, QLatin1String(StepFilePrefix) + QStringLiteral("1-sv") + ext);
    if (!QFile::exists(backup)) return;
    const QString step = Slash(folder, QLatin1String(StepFilePrefix) + QStringLiteral("1") + ext);
    // The step file in the way is removed first, because QFile::rename does not overwrite an
    // existing file.
    QFile::remove(step);
    QFile::rename(backup, step);
}

bool KeepAside(const QString& folder, const char* extension) {
    const QString ext = QLatin1String(extension);
    const QString step = Slash(folder, QLatin1String(StepFilePrefix) + QStringLiteral("1") + ext);
    // When there is no step 1 file there is nothing to keep, and that counts as success.
    if (!QFile::exists(step)) return true;
    const QString backup = Slash(folder, QLatin1String(StepFilePrefix) + QStringLiteral("1-sv") + ext);
    // Any older backup is removed first, because QFile::copy does not overwrite.
    QFile::remove(backup);
    return QFile::copy(step, backup);
}

}  // namespace

QByteArray EncodeProjectFile(const ProjectFile& p) {
    const QByteArray title = Ansi255(p.info.Title), author = Ansi255(p.info.Author),
                     rights = Ansi255(p.info.RightsNotice), site = Ansi255(p.info.WebSite);
    const QByteArray notes = ToAnsi(p.info.Notes);
    ByteWriter w;
    w.I32(ProjectFormatNumber);
    w.I16(p.stepCounter);
    // The zero sits where an older file holds the archive length, and it tells the reader that an
    // information block follows.
    w.I32(0);  // an information block follows
    // 13 counts the block's fixed bytes: 4 for the flags, 1 for the frame, 1 length byte for each
    // of the four short texts and 4 for the notes length. With every text empty, the block is 13
    // bytes.
    w.I32(static_cast<std::int32_t>(13 + title.size() + author.size() + rights.size() + site.size() + notes.size()));
    w.U32(p.flags);
    // A frame of -1 (none) is stored as 0.
    w.U8(static_cast<std::uint8_t>(std::clamp(p.frame, 0, 255)));
    for (const QByteArray* t : {&title, &author, &rights, &site}) {
        w.U8(static_cast<std::uint8_t>(t->size()));
        w.Append(*t);
    }
    w.U32(static_cast<std::uint32_t>(notes.size()));
    w.Append(notes);
    w.I32(static_cast<std::int32_t>(p.archive.size()));
    w.Append(p.archive);
    return std::move(w.Bytes());
}

bool DecodeProjectFile(QByteArrayView bytes, ProjectFile& out, QString& error) {
    ByteReader r(bytes);
    ProjectFile p;
    // Read only to move past it.
    r.I32();  // the format number is not checked
    p.stepCounter = r.I16();
    std::int32_t archiveLength = r.I32();
    if (!r.Ok()) {
        error = QStringLiteral("the file is too short for a project header");
        return false;
    }
    // A nonzero value means the older layout, where the header leads straight to the archive and
    // the block fields keep their defaults.
    if (archiveLength != 0) {
        p.hasInfoBlock = false;
    } else {
        const std::int32_t blockLength = r.I32();
        // The block must hold at least the four bytes of the flags, and it may not claim more
        // bytes than the file has left.
        if (!r.Ok() || blockLength < 4 || blockLength > r.Remaining()) {
            error = QStringLiteral("the information block runs past the end of the file");
            return false;
        }
        // Position is already past the length field, so blockEnd is the first byte after the
        // block.
        const qsizetype blockEnd = r.Position() + blockLength;
        p.flags = r.U32();
        qsizetype remaining = blockLength - 4;
        // The frame and the texts are each optional: a 4-byte block holds only the flags, and the
        // frame then stays -1.
        if (remaining > 0) {
            p.frame = r.U8();
            remaining -= 1;
        }
        if (remaining > 0) {
            // Once the texts start, all five must be complete; a block that ends partway through
            // them is refused.
            if (!ReadText8(r, remaining, p.info.Title) || !ReadText8(r, remaining, p.info.Author) ||
                !ReadText8(r, remaining, p.info.RightsNotice) || !ReadText8(r, remaining, p.info.WebSite) ||
                !ReadText32(r, remaining, p.info.Notes)) {
                error = QStringLiteral("a text of the information block runs past the end of the block");
                return false;
            }
            p.hasInfo = true;
        }
        // Skips whatever the block holds after the texts, so the archive length is read where the
        // block says it ends.
        r.Skip(blockEnd - r.Position());
        archiveLength = r.I32();
    }
    // For an older file, archiveLength is still the value read from the header.
    if (!r.Ok() || archiveLength <= 0 || archiveLength > r.Remaining()) {
        error = r.Ok() && archiveLength <= 0 ? QStringLiteral("the file holds no archive")
                                             : QStringLiteral("the archive runs past the end of the file");
        return false;
    }
    // A negative counter names no step, since UnpackProject looks for step counter + 1.
    if (p.stepCounter < 0) {
        error = QStringLiteral("the step counter %1 is not possible").arg(p.stepCounter);
        return false;
    }
    // toByteArray copies the bytes out of the view, so the result does not depend on the caller's
    // buffer.
    p.archive = r.Take(archiveLength).toByteArray();
    out = std::move(p);
    return true;
}

bool ReadProjectBytes(const QString& path, QByteArray& bytes, QString& error) {
    return ReadFileBytes(path, MaxProjectBytes, bytes, &error);
}

QString ArchiveKind(QByteArrayView a) {
    // The kind is recognised by the signature bytes at the start: "PK" for Zip, and the six-byte
    // 7z signature for 7z.
    if (a.startsWith("PK")) return QStringLiteral("zip");
    if (a.startsWith(QByteArrayView("7z\xBC\xAF\x27\x1C", 6))) return QStringLiteral("7z");
    return {};
}

bool SaveProject(StepWork& w, const QString& archiver, const ProjectSaveOptions& o, const QString& path,
                 QString& error) {
    if (archiver.isEmpty()) {
        error = QStringLiteral("no archiver was found");
        return false;
    }
    const int n = w.stepCounter;
    // At counter 0 no step exists yet, so step 1 is written directly and nothing needs to be kept
    // aside.
    const bool keepAside = o.oneStep && n > 0;
    bool ok = true;
    bool hadLines = false;
    if (keepAside) {
        // Recorded before step 1 is rewritten, so the restore can tell whether a step 1 lines file
        // belongs to the old step or only to the one saved here.
        hadLines = QFile::exists(StepLinesPath(w.folder, 1));
        ok = KeepAside(w.folder, ".bmp") && KeepAside(w.folder, ".dat") && KeepAside(w.folder, ".bst");
        if (!ok) error = QStringLiteral("cannot keep step 1 aside in the working folder");
        // A counter of 0 makes the state on screen be saved as step 1.
        w.stepCounter = 0;
    }
    // The state on screen becomes the step after the counter, which is then lowered again.
    QString why;
    if (ok && SaveStep(w, false, false, &why)) {
        --w.stepCounter;
    } else if (ok) {
        ok = false;
        error = why;
    }

    // The archive is built inside the working folder and removed at the end, whether or not the
    // save succeeds.
    const QString archive = Slash(w.folder, o.sevenZip ? QStringLiteral("Project.7z") : QStringLiteral("Project.zip"));
    if (ok) {
        // Adding to a left-over archive would carry its files into this project.
        QFile::remove(archive);
        const QString pattern =
            Slash(w.folder, QLatin1String(StepFilePrefix) + (o.oneStep ? QStringLiteral("1") : QStringLiteral("*")));
        ok = ArchiveAdd(archiver, archive, pattern + QStringLiteral(".bmp"), error) &&
             ArchiveAdd(archiver, archive, pattern + QStringLiteral(".dat"), error);
        // The steps' backstitch lines, where there are any: a project without lines stays one
        // that older versions open.
        const QStringList lines =
            QDir(w.folder).entryList({QLatin1String(StepFilePrefix) +
                                      (o.oneStep ? QStringLiteral("1") : QStringLiteral("*")) + QStringLiteral(".bst")},
                                     QDir::Files);
        // Skipped when no lines file matches, so the archiver is never asked to add nothing.
        if (ok && !lines.isEmpty()) ok = ArchiveAdd(archiver, archive, pattern + QStringLiteral(".bst"), error);
    }
    if (ok) {
        ProjectFile p;
        // After the decrement the current picture is step counter + 1, which UnpackProject looks
        // for; in one-step mode the counter stored is 0.
        p.stepCounter = static_cast<std::int16_t>(w.stepCounter);
        p.flags = o.flags;
        p.frame = o.frame;
        p.info = o.info;
        // A failed read leaves p.archive empty, and the next check reports that.
        ReadFileBytes(archive, MaxProjectBytes, p.archive);
        if (p.archive.isEmpty()) {
            ok = false;
            error = QStringLiteral("the archiver made no archive");
        } else {
            // Written beside the target and renamed over it: a failure leaves the old file whole.
            ok = WriteFileBytes(path, EncodeProjectFile(p), &error);
        }
    }
    QFile::remove(archive);
    // Runs after a failure too. Step 1's files and the counter come back, and a lines file written
    // here for step 1 is removed when the old step 1 had none.
    if (keepAside) {
        PutBack(w.folder, ".bmp");
        PutBack(w.folder, ".dat");
        if (hadLines) PutBack(w.folder, ".bst");
        else QFile::remove(StepLinesPath(w.folder, 1));
        w.stepCounter = n;
    }
    return ok;
}

bool UnpackProject(const QString& path, const QString& workFolder, const QString& archiver, ProjectFile& project,
                   QString& error) {
    QByteArray bytes;
    if (!ReadProjectBytes(path, bytes, error)) return false;
    ProjectFile p;
    if (!DecodeProjectFile(bytes, p, error)) return false;

    // The archive goes under one name whatever its format: the archiver knows it by its content.
    const QString archive = Slash(workFolder, QStringLiteral("Project.7z"));
    // The archive bytes go to disk before extraction, since the archiver reads them from a file.
    if (!WriteFileBytes(archive, p.archive, &error, false)) return false;
    // The bytes are dropped once they are on disk, so the returned project carries no archive.
    p.archive.clear();
    QStringList extracted;
    bool ok = ExtractStepFiles(archiver, archive, workFolder, extracted, error);
    // Removed whether or not extraction worked.
    QFile::remove(archive);
    const QString current = StepPictureName(p.stepCounter + 1);
    // Without the current picture, every extracted file is removed, so a failed load leaves none
    // of its steps in the folder.
    if (ok && !extracted.contains(current)) {
        ok = false;
        error = QStringLiteral("the archive does not hold the current picture %1").arg(current);
        for (const QString& name : extracted) QFile::remove(Slash(workFolder, name));
    }
    // project changes only on success.
    if (ok) project = std::move(p);
    return ok;
}

}  // namespace bw

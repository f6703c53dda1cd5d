// The archiver that packs the step files of a project: finding it, adding files to an archive
// whose format follows its extension, and unpacking a project's archive safely. The archive
// inside a project file is outside input: it is listed and checked before anything is
// extracted, and only plain step files ever reach the working folder.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace bw {

// "7z.exe" in the program folder (the build links it to the system's archiver); when that is
// missing, "7z" or "7zz" from the PATH. "" when there is none.
QString FindArchiver(const QString& programFolder);

// Adds the files matching `pattern` (a path whose file name may hold "*") to `archive`, whose
// format follows its extension (".zip" or ".7z"); an existing archive is added to.
bool ArchiveAdd(const QString& archiver, const QString& archive, const QString& pattern, QString& error);

struct ArchiveEntry {
    QString path;
    bool folder = false;
    bool link = false;  // a symbolic link or another special file
    qint64 size = -1;   // the listed size; -1 when the listing gives none
};

// What a project's archive may hold: at most this many entries (two files for each of 99 steps,
// many times over) ...
inline constexpr int MaxArchiveEntries = 1000;
// ... and at most this many bytes once unpacked: 1 GiB, over three times 100 steps of a
// 999 x 999 picture (3 MB each as a step picture).
inline constexpr qint64 MaxUnpackedBytes = qint64(1) << 30;

// Checks a listing before anything is extracted: every entry a plain step file named once, no
// more than MaxArchiveEntries of them, sizes listed and adding up to at most `maxBytes`. False
// with a reason naming the first entry at fault (its name made printable).
bool CheckArchiveEntries(const std::vector<ArchiveEntry>& entries, QString& error, qint64 maxBytes = MaxUnpackedBytes);

// Lists the entries of an archive. False when the archiver cannot read it.
bool ArchiveList(const QString& archiver, const QString& archive, std::vector<ArchiveEntry>& entries, QString& error);
// Parses the archiver's technical listing ("l -slt"). False when the listing is not one, or is
// ambiguous (a stray line or a key repeated within an entry).
bool ParseArchiveListing(const QString& listing, std::vector<ArchiveEntry>& entries);

// "BrindlewaxPic" + a number + ".bmp", ".dat" or ".bst" (a step's backstitch lines): the only
// names a project's archive may hold.
bool IsStepFileName(const QString& name);

// Extracts the step files of `archive` into `folder`. The listing is checked first
// (CheckArchiveEntries): an archive holding folders, links, paths, any name other than a step
// file, a name twice, too many entries or more than `maxBytes` unpacked is refused before
// anything is extracted. The files are unpacked into an empty scratch folder inside `folder`,
// watched while the archiver runs: it is stopped as soon as it has written more than the listing
// said. Only the listed step files, as plain files, are moved into `folder`; the scratch folder
// is removed. Returns the names moved.
bool ExtractStepFiles(const QString& archiver, const QString& archive, const QString& folder, QStringList& extracted,
                      QString& error, qint64 maxBytes = MaxUnpackedBytes);

// The scratch folder ExtractStepFiles unpacks into, inside the working folder.
inline constexpr const char* UnpackFolderName = "Project.unpack";

}  // namespace bw

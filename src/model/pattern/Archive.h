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
};

// Lists the entries of an archive. False when the archiver cannot read it.
bool ArchiveList(const QString& archiver, const QString& archive, std::vector<ArchiveEntry>& entries, QString& error);
// Parses the archiver's technical listing ("l -slt"). False when the listing is not one, or is
// ambiguous (a stray line or a key repeated within an entry).
bool ParseArchiveListing(const QString& listing, std::vector<ArchiveEntry>& entries);

// "BrindlewaxPic" + a number + ".bmp" or ".dat": the only names a project's archive may hold.
bool IsStepFileName(const QString& name);

// Extracts the step files of `archive` into `folder`. The listing is checked first: an archive
// holding folders, links, paths or any name other than a step file is refused before anything
// is extracted. The files are unpacked into an empty scratch folder inside `folder` and only the
// listed step files, as plain files, are moved into `folder`; the scratch folder is removed.
// Returns the names moved.
bool ExtractStepFiles(const QString& archiver, const QString& archive, const QString& folder, QStringList& extracted,
                      QString& error);

}  // namespace bw

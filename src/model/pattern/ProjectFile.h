// Project files (".bwp"): a small header with the step counter, the information block (flags,
// frame and the pattern information texts) and the archive of the step files. Older files
// without the information block are read too. Writing and reading the whole file, packing and
// unpacking the steps through the archiver.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

#include "model/pattern/PatternInfo.h"
#include "model/pattern/Steps.h"

namespace bw {

inline constexpr std::int32_t ProjectFormatNumber = 10000;
// Largest project file read; far beyond 99 steps of a 999 x 999 picture, well packed.
inline constexpr qint64 MaxProjectBytes = 1'500'000'000;
// Bit 0 of the project flags: start the step replay after reloading.
inline constexpr std::uint32_t ProjectReplayFlag = 1;

struct ProjectFile {
    std::int16_t stepCounter = 0;
    bool hasInfoBlock = true;  // false: an older file (no flags, frame or texts)
    std::uint32_t flags = 0;
    int frame = -1;        // 0..255 as stored; -1 when the block holds none
    bool hasInfo = false;  // the block held the five texts
    PatternInfo info;
    QByteArray archive;  // a Zip or 7z archive of the step files
};

// The whole file as this program writes it: always with the information block. Texts are
// Windows-1252; the four short ones are cut to 255 bytes.
QByteArray EncodeProjectFile(const ProjectFile& project);

// Reads a project file's bytes. Every length is checked against what remains: a file cut
// short, or a length that runs past the end, gives false and a reason. Unknown bytes at the
// end of the information block are skipped.
bool DecodeProjectFile(QByteArrayView bytes, ProjectFile& project, QString& error);

// What the Saving project options ask for.
struct ProjectSaveOptions {
    bool sevenZip = false;  // 7z rather than Zip
    bool oneStep = false;   // only the current state, as step 1
    int frame = 0;
    std::uint32_t flags = 0;
    PatternInfo info;
};

// Writes the project file: the state on screen becomes the step after StepCounter (step 1 with
// the one-step option, whose step 1 is kept aside and put back afterwards), the step files are
// archived and the file is written beside `path` and renamed over it. The step counter and the
// step files are as they were afterwards, apart from the step written for the state on screen.
// On any failure (no archiver, the archiver failing, a folder that cannot be written) the file
// at `path` is untouched and `error` says why.
bool SaveProject(StepWork& work, const QString& archiver, const ProjectSaveOptions& options, const QString& path,
                 QString& error);

// Reads a project file and unpacks its step files into the working folder (through a checked
// extraction, see ExtractStepFiles). Nothing of the working state is changed here: the caller
// takes the counter, flags, frame and texts from `project` (whose archive is emptied). Fails,
// with nothing unpacked, when the file cannot be read, is damaged, or its archive does not hold
// the current picture (step StepCounter + 1).
bool UnpackProject(const QString& path, const QString& workFolder, const QString& archiver, ProjectFile& project,
                   QString& error);

// Reads a project file's bytes: a regular file of at most MaxProjectBytes. False with a reason
// naming the path.
bool ReadProjectBytes(const QString& path, QByteArray& bytes, QString& error);

// "zip", "7z" or "" by the archive's first bytes.
QString ArchiveKind(QByteArrayView archive);

}  // namespace bw

// Where everything lives: the program's folder and its nine subfolders, the data folder with
// the configuration file, the user's projects folder, and this run's working folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace bw {

class Clock;

struct Folders {
    QString program;       // ProgramFolder
    QString data;          // DataFolder
    QString configFile;    // BrindlewaxPic.cfg in the data folder
    QString archiver;      // 7z.exe in the program folder
    QString projects;      // "BrindlewaxPic Projects" in the documents folder
    QString workRoot;      // "BrindlewaxPic" in the temporary folder
    QString workFolder;    // this run's WorkFolder ("" until created)
    QString threadBitmap;  // _Thread.bmp in the working folder
    QString converter;     // IO.exe in the working folder when the converter was copied, else ""

    // A subfolder of the program folder: "Languages", "Tables", ...
    QString Sub(const QString& name) const { return program + QLatin1Char('/') + name; }
    QString Work(const QString& file) const { return workFolder + QLatin1Char('/') + file; }
    // The shapes the user saved: in the data folder, which the user may write, unlike an
    // installed program folder.
    QString UserShapes() const { return data + QStringLiteral("/Shapes"); }
};

// The marker file that makes the program folder the data folder.
inline constexpr const char* DataFolderMarker = "BrindlewaxPic.$$$";
// The image converter: its original in the program folder and the copy start-up puts in the
// working folder.
inline constexpr const char* ConverterOriginalName = "Tables/PictOut.tbl";
inline constexpr const char* ConverterCopyName = "IO.exe";
QString ConverterProgramIn(const QString& programFolder);

inline constexpr const char* ProgramSubfolders[] = {"Help",   "Languages", "Palettes",  "Samples", "Shapes",
                                                    "Sounds", "Tables",    "Templates", "Textures"};

// Fixes the folder paths (nothing is created).
Folders ResolveFolders(const QString& programFolder);

// Holds this run's claim on its working folder; the claim ends when the object goes.
class WorkFolderClaim {
public:
    explicit WorkFolderClaim(const QString& lockPath);
    ~WorkFolderClaim();
    bool Held() const;
    void Release();

private:
    std::unique_ptr<QLockFile> lock_;
};

// True when another running copy holds a working folder in the root (`own`, this run's working
// folder, does not count).
bool AnotherCopyRuns(const QString& workRoot, const QString& own = {});
// Deletes the files of every folder in the root and the folders themselves; failures ignored.
void SweepWorkRoot(const QString& workRoot);
// Deletes the files and subfolders of a folder and the folder; failures ignored.
void RemoveFolderFiles(const QString& folder);

// A batch run's scratch folder "bwpic-XXXXXX" in the private work root, claimed as a window
// run's working folder is, so that no start of either program sweeps it while it is in use,
// and the next start sweeps it when the run was killed. Removed when the object goes.
class ScratchFolder {
public:
    // The work root of ResolveFolders by default.
    explicit ScratchFolder(const QString& workRoot = {});
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool IsValid() const { return !path_.isEmpty(); }
    QString Path() const { return path_; }

private:
    QString path_, fallbackRoot_;
    std::unique_ptr<WorkFolderClaim> claim_;
};

// Creates the folders, sweeps stale working folders when no other copy runs (under a start-up
// lock, so two copies starting together cannot sweep each other), creates this run's working
// folder named "ddhhnnss.NNN" (another number when the name is taken) and claims it, and copies
// the image converter into it when "Tables/PictOut.tbl" exists.
std::unique_ptr<WorkFolderClaim> PrepareFolders(Folders& folders, Clock& clock);

}  // namespace bw

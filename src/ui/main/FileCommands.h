// The File menu's commands: the save question, the picture commands (Open picture, also from
// the command line; Get from clipboard, Blank project, Save picture (as), Copy to clipboard),
// the project commands (Reload project, also from the command line; Save project (as)) and the
// pattern file commands (Save pattern as, View and print).
#pragma once

#include <QLatin1String>
#include <QString>
#include <cstdint>
#include <functional>

#include "model/exchange/ChartPrint.h"
#include "model/work/Operations.h"

class QImage;

namespace bw {

class CommandFrame;
struct FileRequest;

class FileCommands {
public:
    explicit FileCommands(CommandFrame& frame) : frame_(frame) {}

    // Ask-to-save before a command replaces the work; false when the user cancelled.
    bool AskToSave();
    void OpenPicture();
    // Open picture after the file was chosen (or named on the command line): no save question,
    // no dialog.
    void OpenPictureFile(const QString& path);
    void GetFromClipboard();
    void BlankProject(int index);
    void SavePictureAs();
    void SavePicture();
    void CopyToClipboard();
    void SavePatternAs();
    void ViewAndPrint();
    // Export pattern as OXS: the pattern as an interchange file for other cross-stitch programs.
    void ExportPatternOxs();
    // Print chart and Export chart as PDF: the chart pages dialog, then the printer dialog or the
    // file dialog, then the pages as the companion viewer prints them. The choices are kept for
    // the run.
    void PrintChart();
    void ExportChartPdf();
    // A file from File > Recent or dropped on the window: the save question as Open asks it,
    // then the project (".bwp") or the picture opens.
    void OpenFile(const QString& path);
    // Writes the companion pattern file to PatternPath.
    void WritePatternFile();
    // The image that saving and copying use: the working picture, or the framed view when
    // "Save framed" is on.
    QImage SourceImage() const;

    // Reload project. Given a path (the command line's project), neither the save question nor
    // the file dialog is shown.
    void ReloadProject(const QString& commandLinePath = {});
    // The File menu's Save project and Save project as.
    // Save project (as): true when the project was written.
    bool SaveProjectCommand();
    bool SaveProjectAsCommand();
    // Saves the work to ProjectPath (asking first when one step would drop Redo states); false
    // when nothing was saved.
    bool SaveProject();
    // What starts the step replay of a project flagged for it.
    void SetReplayStarter(std::function<void()> start) { startReplay_ = std::move(start); }

private:
    QString AskFile(const FileRequest& request);
    // The open dialog (a read-only file refused) starting in `folder`; "" when cancelled.
    QString AskOpen(std::uint16_t titleTag, const QString& folder, QLatin1String filter);
    // The save dialog of projects and pattern files, in (and remembering) the project folder; ""
    // when cancelled.
    QString AskSaveInProjectFolder(std::uint16_t titleTag, QLatin1String filter, const QString& fileName);
    void TakeNewPicture(PixelBuffer picture, PictureSource source);
    bool OpenProject(const QString& path, ProjectNaming naming);
    void ApplyProjectFrame(int frame);
    // Reload project once the file is known: named as the folder it comes from asks.
    void OpenProjectFile(const QString& path, bool fromCommandLine);
    // The file goes first in File > Recent.
    void Remember(const QString& path);
    // The note at the foot of the window: text `tag` with the file's path.
    void Note(std::uint16_t tag, const QString& path);

    CommandFrame& frame_;
    std::function<void()> startReplay_;
    ChartPrintOptions chartOptions_;
};

}  // namespace bw

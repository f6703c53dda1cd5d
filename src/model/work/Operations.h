// Every operation a user can run on the open Work, one function each. The window's menu handler
// (which asks, plays the sound, keeps the pointer busy and redraws) and the bwpic subcommand both
// call these; neither has a copy of what they do. Each records its step first where the work
// changes, so that Undo can take it back, and marks the work unsaved.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "image/FoldColours.h"
#include "image/Region.h"
#include "image/Rotate.h"
#include "model/convert/ColourReduction.h"
#include "model/palette/Conversion.h"
#include "model/palette/DistinctThreads.h"
#include "model/palette/Palette.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/ProjectFile.h"
#include "model/pattern/Steps.h"
#include "model/settings/Settings.h"
#include "model/work/Work.h"

class QPagedPaintDevice;

namespace bw {

struct AppState;
struct ChartPrintOptions;
class TextCatalog;

using Progress = std::function<void(float)>;

// What the operations need from outside the work: the image converter and the archiver of the
// program folder, the palette keys, and the texts the pattern model and file take.
struct WorkEnv {
    ConverterPaths converter;
    QString archiver;                    // "" when no archiver was found
    const PaletteKeys* keys = nullptr;   // nullptr: no key entries
    QString defaultTitle;                // text 2F01, the title of a pattern without one
    std::array<QString, 3> defaultInfo;  // defaults of Author, RightsNotice, WebSite
    QString creatorLine;                 // the line the pattern file puts before the notes
};

// The environment of the window program (its folders, keys, language and settings).
WorkEnv WorkEnvOf(const AppState& state);
// The environment of a program folder read on its own (the batch command): English texts, no
// information defaults.
WorkEnv WorkEnvFor(const QString& programFolder, const PaletteKeys& keys, const TextCatalog& english);

struct OpResult {
    enum Status {
        Done,       // the work changed (and is unsaved)
        Unchanged,  // nothing to do, or refused before anything was touched
        Failed,     // nothing changed; `error` says why
    } status = Done;
    QString error;
    bool stepNotWritten = false;  // Failed because the step before the change could not be written

    bool Ok() const { return status == Done; }
    static OpResult Refused(QString why) { return {Unchanged, std::move(why)}; }
    static OpResult Failure(QString why) { return {Failed, std::move(why)}; }
};

// A new picture (from a file or the clipboard) replaces the work: a fresh, unsaved picture with
// no steps, no project and no conversion; its information will be filled from the defaults.
void TakeNewPicture(Work& work, PixelBuffer picture, PictureSource source);

// Adjust size: the picture shrunk to `percent` of its size by area averaging (image/Resize.h).
// A percentage that leaves a side without pixels is refused before any step is written.
OpResult AdjustSize(Work& work, int percent);
// The same resample to a size given in pixels (the batch road's longer side), step first.
OpResult ResizeTo(Work& work, int width, int height);

// Adjust size to a size typed in stitches: refused (nothing touched, no step) when a side is 0,
// past MaxPatternSide or larger than the picture (CheckSize), else the same resample as the
// slider's.
OpResult AdjustSizeTo(Work& work, int width, int height);

// Reduce colours: records the step (the converter reads its snapshot), reduces the picture to
// `target` colours through the image converter (or `linked`, in this process), then removes
// isolated stitches by `flags`. ColourCount becomes `target`. `result.reduced` false: the
// picture is as it was (the step stays recorded, as the window has always done).
struct ReduceOutcome {
    OpResult op;
    ReductionResult result;
};
ReduceOutcome ReduceColours(Work& work, const WorkEnv& env, int target, bool grey, int flags,
                            const Progress& progress = {}, const LinkedReduction& linked = {});

// Isolated stitch removal alone: records the step and replaces isolated single and/or double
// stitches (flags of image/IsolatedStitches.h). `singles` gets the number of singles replaced.
OpResult RemoveIsolatedStitches(Work& work, int flags, int* singles = nullptr, const Progress& progress = {});

// Before a conversion: the picture's colours counted into the pattern state (ColourCount and
// the SourceColour of each entry, in the order met). A picture larger than MaxPatternSide is not
// counted; one with more than MaxThreads colours leaves ColourCount 0. The conversion dialog (or
// bwpic) then maps them to a palette's threads with ConvertColours.
enum class Convertible { Yes, TooLarge, TooManyColours };
Convertible CountForConversion(Work& work, const Progress& progress = {});

// Reduce to threads: the picture repainted in exactly `n` distinct threads of `palette`, chosen
// for the eye (model/palette/DistinctThreads.h), then cleared of isolated stitches by `flags`.
// Records its step first, like the colour reduction. On success the pattern state is ready for
// ConvertToThreads: the palette is the pattern's, ColourCount and the entries hold the threads
// left in the picture, and `lookup` ties their colours to the entries. When `n` is the picture's
// colour count and `flags` is 0, every colour simply gets a thread of its own: the picture stays
// as it is, no step is recorded, and the entries map its colours to their threads for
// ConvertToThreads to repaint (one step for the command, as with the nearest threads). No file is
// read or written but the step. Refused (nothing touched, no step) when the picture is larger than MaxPatternSide,
// when `n` is outside 1..min(MaxThreads, the range's threads of distinct colour), or when the
// picture has fewer than `n` colours. The isolated stitch removal may take a thread's last
// stitches; `threads` then says how many are left. While the picture is still as the last colour
// reduction of this work left it and `n` is its colour count, the threads are chosen against the
// picture before the reduction (as the batch road does), with the reduction's removal flags.
struct ThreadsOutcome {
    OpResult op;
    ColourLookup lookup;        // for ConvertToThreads
    int threads = 0;            // distinct threads in the picture after the removal
    int pictureColours = 0;     // distinct colours of the picture before
    double meanDifference = 0;  // mean CIEDE2000 per pixel before the removal
    int singlesReplaced = 0;
    float isolatedRate = 0;  // as the colour reduction reports it
};
ThreadsOutcome ReduceToThreads(Work& work, const LoadedPalette& palette, int n, int flags,
                               const Progress& progress = {});
// The picture ReduceToThreads would make with `n` threads (flags 0), on a copy: the conversion
// dialog's preview. The work is not touched.
PixelBuffer DistinctThreadsPreview(const Work& work, const LoadedPalette& palette, int n);

// Convert to pattern, once the pattern state holds the threads and `lookup` ties the colours to
// them: records the step, repaints the picture in thread colours counting the stitches, records
// the new thread table with the step, builds the pattern model and marks the work converted.
OpResult ConvertToThreads(Work& work, const WorkEnv& env, ColourLookup lookup, const Progress& progress = {});

// Fold rare threads: every thread of the pattern with fewer than `minStitches` stitches
// (MinFoldStitches..MaxFoldStitches) gives its stitches to the nearest thread that stays, by
// CIEDE2000 (image/FoldColours.h). On a converted work it records the step, repaints the picture,
// gives the entries of the threads that go the thread that takes them and rebuilds the model:
// one step that Undo takes back. A work holding only a model (a pattern file read by the batch
// command) has its model folded in place: the records renumbered, the cells moved. Refused when
// the work is not converted, K is out of range or no thread is that rare.
struct FoldedThread {
    int record = 0;  // record number in the model before the fold
    QString reference, name;
    WindowColour colour = 0;
    std::int64_t stitches = 0;
    int into = 0;  // the record that takes its stitches
};
// The threads a fold with `minStitches` would remove, in record order (the dialog's preview).
std::vector<FoldedThread> RareThreads(const PatternModel& model, int minStitches);
OpResult FoldRareThreads(Work& work, const WorkEnv& env, int minStitches, std::vector<FoldedThread>* folded = nullptr,
                         const Progress& progress = {});
// The batch road on files: reads the pattern file `input`, folds it and writes `output` whole
// (nothing written on a failure); its texts and thread records are kept.
OpResult FoldPatternFile(const WorkEnv& env, int minStitches, const QString& input, const QString& output,
                         std::vector<FoldedThread>* folded = nullptr);

// Builds the pattern model from the pattern state's threads and the converted picture (after a
// conversion, a restored step or a loaded project).
void RebuildPatternModel(Work& work, const WorkEnv& env, const Progress& progress = {});

// How an opened project is named afterwards.
enum class ProjectNaming {
    Keep,                // ProjectPath is the file opened
    WithPattern,         // ProjectPath is the file opened, PatternPath the pattern file named after it
    Unnamed,             // a template: ProjectPath becomes "<prj>", so saving asks for a name
    UnnamedWithPattern,  // a sample: unnamed, with PatternPath named after the file opened
};
struct ProjectOpened {
    OpResult op;
    int frame = -1;            // the project's frame, -1 when it holds none
    std::uint32_t flags = 0;   // the project's flags (bit 0: start the step replay)
    PatternInfo storedInfo;    // the information as the file holds it (the work's may take defaults)
    bool stepDataRead = true;  // false when the current step's pattern state was missing or damaged
};
// Reload project: the steps of the project file replace the work's steps and its current
// picture becomes the picture, with the project's information; the model is built when the
// picture is converted. A project that cannot be read leaves the previous picture and state as
// they were (its steps are gone: they were cleared to make room for the project's). Needs the
// working folder.
ProjectOpened OpenProject(Work& work, const WorkEnv& env, const QString& path, ProjectNaming naming,
                          const Progress& progress = {});

// Save project: writes the work with its steps to `path` (see SaveProject in ProjectFile.h) and
// marks the work saved. `options.info` is taken from the work.
OpResult SaveProject(Work& work, const WorkEnv& env, ProjectSaveOptions options, const QString& path);

// Writes the companion pattern file of the work's model to `path` (whole file or nothing).
OpResult WritePattern(const Work& work, const WorkEnv& env, const QString& path);

// Export pattern as OXS: the work's pattern as an interchange file (whole file or nothing).
OpResult ExportPatternOxs(const Work& work, const QString& path);

// Print chart and Export chart as PDF: the work's pattern as the printed chart, with the same
// pages the companion viewer prints (model/exchange/ChartPrint.h). The PDF file is whole or
// not written; the device must have its size and resolution set.
OpResult ExportChartPdf(const Work& work, const ChartPrintOptions& options, const QString& path,
                        const Progress& progress = {});
OpResult PrintChart(const Work& work, const ChartPrintOptions& options, QPagedPaintDevice& device,
                    const Progress& progress = {});

// Undo and Redo between the recorded steps. Moved: the restored step is the work (its model
// rebuilt when converted) and the work is unsaved. Refused while another Undo or Redo runs.
// `progress` follows the model build.
StepMove Undo(Work& work, const WorkEnv& env, QString* error = nullptr, const Progress& progress = {});
StepMove Redo(Work& work, const WorkEnv& env, const Progress& progress = {});

// Edit pattern: the editor changes the work's model and picture in place. How its window closed.
enum class EditResult {
    Unchanged = 0,   // nothing was changed
    Kept = -1,       // changed, and the changes stay
    Discarded = -2,  // changed, and the changes are thrown away
};
// The editor's first change records the work as the editor opened it as a new step (later
// steps dropped, as with every change, so that Redo can never step over the edits). False with
// the reason when the step cannot be written: the change must then not happen.
bool RecordEditStep(Work& work, QString* error = nullptr);
// After the editor closed. Kept: the work is unsaved. Discarded: Undo goes back to the step of
// the first change, the step files holding the discarded edits are deleted (Redo cannot bring
// them back) and the saved flag is `savedBefore` again. Returns the move of that Undo (None for
// Kept and Unchanged).
StepMove FinishPatternEdit(Work& work, const WorkEnv& env, EditResult result, bool savedBefore,
                           QString* error = nullptr, const Progress& progress = {});

// Edit information: `typed` as the information dialog keeps it (CleanPatternInfo with the
// default title) becomes the work's information; the work is unsaved when that changed it (the
// dialog marks it unsaved itself as soon as anything is typed).
void SetInformation(Work& work, const WorkEnv& env, const PatternInfo& typed);

// The batch road of Edit information: the fields given replace those of a pattern file (.uxs) or
// a project (.bwp), cleaned as SetInformation keeps them, and the file is written whole beside
// itself and renamed over it, or not at all. A pattern file's notes keep the line naming the
// program that wrote them unless new notes are given, which get this program's line. The rest
// of the file (threads, stitches, steps) is kept. `stored` gets what the file
// holds afterwards.
struct InfoChanges {
    std::optional<QString> title, author, rightsNotice, webSite, notes;
    bool Any() const { return title || author || rightsNotice || webSite || notes; }
};
OpResult SetFileInformation(const WorkEnv& env, const QString& path, const InfoChanges& changes,
                            PatternInfo* stored = nullptr);
// Fills a fresh work's pattern model and information from a read pattern file (its threads
// are moved out of `f`), for the operations that rewrite pattern files.
void WorkFromPatternFile(PatternFileContents& f, Work& work);
// Picture preparation. Each records its step first (discarding the later
// steps), changes the picture by its floor-2 operation and marks the work unsaved; a work
// without a picture, or an argument out of range, is refused before anything is touched.

// The effects of the Effect menu; the values are the menu's indices (m_Effect).
enum class PictureEffect : int {
    Filter = 0,
    Sharpen = 1,
    AddBlackContours = 2,
    OnlyBlackContours = 3,
    AddContours = 4,
    OnlyContours = 5,
    Red = 11,
    Blue = 12,
    Sepia = 13,
    Gold = 14,
    Pink = 15,
    Brown = 16,
    ContrastUp = 21,
    ContrastDown = 22,
    BrightnessUp = 31,
    BrightnessDown = 32,
};
// Whether `index` is an effect of the menu (the separators 10, 20, 30 are not).
bool IsPictureEffect(int index);
OpResult ApplyEffect(Work& work, PictureEffect effect, const Progress& progress = {});
// The same, one operation per kind: the filter, contours 1..5, tints 1..6, tone steps -2..2.
OpResult SmoothPicture(Work& work, const Progress& progress = {});
OpResult ContourEffect(Work& work, int mode, const Progress& progress = {});
OpResult TintPicture(Work& work, int tint, const Progress& progress = {});
OpResult ToneStep(Work& work, int step, const Progress& progress = {});

// Rotate menu and rotation selection: a quarter turn, or a whole angle -90..90 other than 0
// whose uncovered corners are `corners` (bare fabric, or grey with "Fill with grey").
OpResult RotateQuarter(Work& work, Turn turn, const Progress& progress = {});
OpResult RotateByAngle(Work& work, int degrees, RemovedFill corners, const Progress& progress = {});
// Mirror hor / Mirror ver.
OpResult MirrorPicture(Work& work, bool vertical, const Progress& progress = {});

// What removal and the angle rotation leave, by the "Fill with grey" setting.
inline RemovedFill RemovedFillOf(const Settings& settings) {
    return settings.fillGrey ? RemovedFill::Grey : RemovedFill::Fabric;
}

// Background removal: the mode list of the selection panels.
enum class BackgroundMode : int {
    OutsideAndCrop = 0,  // fill the outside, then crop to the area's box
    Outside = 1,         // fill the outside
    Inside = 2,          // fill the inside
};
// Makes the outside (or the inside) of `area` (picture pixels) bare fabric, or FillGrey with
// "Fill with grey" (`fill`), and, for OutsideAndCrop, crops the picture to the area's box cut to
// the picture (no crop when that is empty). `cropped` tells whether the picture was cut.
OpResult RemoveBackground(Work& work, const Region& area, BackgroundMode mode, RemovedFill fill,
                          const Progress& progress = {}, bool* cropped = nullptr);

}  // namespace bw

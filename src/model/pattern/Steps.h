// The step files of the working folder: "BrindlewaxPic" + number + ".bmp" (the picture) and
// ".dat" (the pattern state), one pair per recorded step, with the step counter; writing and
// restoring a step, and the moves of Undo and Redo between them.
#pragma once

#include <QString>

#include "image/PixelBuffer.h"
#include "model/pattern/Backstitch.h"
#include "model/pattern/PatternInfo.h"
#include "model/pattern/PatternState.h"

namespace bw {

// The pieces of the working state that steps save and restore.
struct StepWork {
    QString folder;  // the working folder
    PixelBuffer& picture;
    PatternState& pattern;
    int& stepCounter;
    // The pattern's backstitch lines, kept as the step's ".bst" file when there are any; none:
    // the steps keep no lines.
    BackstitchList* lines = nullptr;
};

// Numbers from StepCounter + 1 up to this one are deleted when later steps are dropped.
inline constexpr int LastDroppedStep = 99;

// The step files' names: StepFilePrefix + n + ".bmp" (the picture) or ".dat" (the pattern state).
// Nothing else builds these names.
inline constexpr const char* StepFilePrefix = "BrindlewaxPic";
QString StepPictureName(int n);
QString StepDataName(int n);
QString StepPicturePath(const QString& workFolder, int n);
QString StepDataPath(const QString& workFolder, int n);
// The step's backstitch lines (".bst"), only written for a step that has lines.
QString StepLinesName(int n);
QString StepLinesPath(const QString& workFolder, int n);

// Writes a snapshot. Not `dataOnly`: the counter goes up by one and the picture is written as
// that step's ".bmp"; then the ".dat" of step StepCounter is written from the pattern state.
// `dropLater` then deletes the step files numbered StepCounter + 1 to 99. When a file cannot be
// written the counter is left as it was, nothing is dropped, and false is returned.
bool SaveStep(StepWork& work, bool dataOnly, bool dropLater, QString* error = nullptr);

// Which halves of a step RestoreStep loaded.
struct RestoredStep {
    bool picture = false;
    bool data = false;
};
// Makes step n the current picture and pattern state. A missing or unreadable half leaves that
// half of the state as it was. The lines are those of the step's ".bst" (none without one; an
// unreadable one leaves them as they were).
RestoredStep RestoreStep(StepWork& work, int n);

// Deletes every step file of the working folder ("BrindlewaxPic*.bmp" and "BrindlewaxPic*.dat";
// failures are ignored), sets the step counter to 0 and empties the pattern information.
void ResetSteps(const QString& workFolder, int& stepCounter, PatternInfo& info);

bool CanUndo(int stepCounter);
// Redo can go on while the step after the one on screen exists.
bool CanRedo(const QString& workFolder, int stepCounter);

enum class StepMove {
    None,    // nothing to undo or redo; nothing changed
    Moved,   // the state on screen is now the step StepCounter + 1
    Failed,  // the state on screen could not be kept as a step; nothing changed
};
// Undo: keeps the state on screen as step StepCounter + 1, shows step StepCounter and lowers
// the counter by one.
StepMove UndoStep(StepWork& work, QString* error = nullptr);
// Redo: shows step StepCounter + 2 and raises the counter by one.
StepMove RedoStep(StepWork& work);

}  // namespace bw

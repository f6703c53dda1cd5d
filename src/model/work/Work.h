// The open work: the picture (whose pixels are the stitches once the pattern is sized), the
// pattern state saved with every step, the step counter, the pattern information and model,
// the three paths and the saved flag. Every operation a user can run on it is one function in
// Operations.h, called alike by the windows and by bwpic.
#pragma once

#include <QLatin1String>
#include <QString>
#include <cstdint>

#include "image/PixelBuffer.h"
#include "model/pattern/PatternInfo.h"
#include "model/pattern/PatternModel.h"
#include "model/pattern/PatternState.h"
#include "model/pattern/Steps.h"

namespace bw {

// Where the picture came from. PicturePath holds the source as a marker until the picture is
// saved under a name of its own.
enum class PictureSource {
    File,       // opened from a picture file, or the current picture of a project
    Clipboard,  // taken from the clipboard
};

// The markers of PicturePath and ProjectPath: "" none, "<fil>" from a file or a project, "<clp>"
// from the clipboard; "<prj>" a project without a name yet (a template or a sample).
inline constexpr QLatin1String FromFileMarker("<fil>");
inline constexpr QLatin1String FromClipboardMarker("<clp>");
inline constexpr QLatin1String UnnamedProjectMarker("<prj>");

QString PicturePathOf(PictureSource source);
// A path of the user's, not empty and no marker.
bool IsRealPicturePath(const QString& path);
bool IsRealProjectPath(const QString& path);
// The pattern file named after a project: its extension replaced by ".uxs" (added when the file
// name has none; a dot in a folder name is not an extension).
QString PatternPathFor(const QString& projectPath);

struct Work {
    // The working folder of this run, where the steps live. A work without one (a single
    // operation of the batch command) keeps no steps.
    QString folder;

    PixelBuffer picture;
    PatternState pattern;
    int stepCounter = 0;        // StepCounter
    bool stepBusy = false;      // StepBusy: an Undo or Redo is running
    PatternInfo info;           // PatternInfo of the current pattern
    bool infoDefaults = false;  // fill empty pattern information from the defaults
    std::uint32_t projectFlags = 0;
    PatternModel model;  // the pattern model of a converted work

    QString picturePath;  // PicturePath: "", a marker or a file
    QString projectPath;  // ProjectPath: "", "<prj>" or a file
    QString patternPath;  // PatternPath
    // The picture file the work was opened from, for the window's title ("" when the picture
    // came from elsewhere); PicturePath keeps only the marker until the picture is saved.
    QString openedFrom;
    bool saved = true;  // WorkSaved

    bool HasPicture() const { return !picturePath.isEmpty() && !picture.Empty(); }
    // The pieces the step files save and restore.
    StepWork Steps() { return {folder, picture, pattern, stepCounter, &model.Backstitches}; }
};

}  // namespace bw

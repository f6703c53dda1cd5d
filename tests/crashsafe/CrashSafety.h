// What the crash-safety writer writes and the test checks: version k of each of the four files
// the program saves (a project, a pattern file, a picture and the configuration), made the same
// way in both programs so that a file read back can be compared with the version it claims.
#pragma once

#include <QString>

#include "image/PixelBuffer.h"
#include "model/palette/Palette.h"
#include "model/settings/Settings.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"
#include "model/work/Work.h"

namespace bw::crashsafe {

inline constexpr const char* ProjectName = "road.bwp";
inline constexpr const char* PatternName = "road.uxs";
inline constexpr const char* PictureName = "road.bmp";
inline constexpr const char* ConfigurationName = "BrindlewaxPic.cfg";
// The writer's own log: one line "<file> <version>" written before each write starts.
inline constexpr const char* LogName = "writes.log";
// The writer's working folder (step files, archives), swept at its next start.
inline constexpr const char* WorkName = "work";

// The picture of version k: `big` makes it large enough to pass a small file size limit.
PixelBuffer VersionPicture(int k, bool big = false);
// The settings of version k (the language name carries the number).
Settings VersionSettings(int k);
// The title the project and the pattern file of version k carry.
QString VersionTitle(int k);

// The environment of the built program folder: keys, English texts and the DMC range.
struct VersionEnv {
    explicit VersionEnv(const QString& programFolder);
    PaletteKeys keys;
    TextCatalog english;
    LoadedPalette dmc;
    WorkEnv env;
};

// The work of version k, converted to DMC threads with the version's title, in `work.folder`
// (its step files cleared first). False with a reason.
bool MakeVersionWork(int k, const VersionEnv& env, Work& work, QString& error);

}  // namespace bw::crashsafe

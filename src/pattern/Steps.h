// The step files of the working folder: "BrindlewaxPic" + number + ".bmp" (the picture) and
// ".dat" (the pattern state), one pair per recorded step, with the step counter.
#pragma once

#include <QString>

#include "pattern/PatternInfo.h"

namespace bw {

// Deletes every step file of the working folder ("BrindlewaxPic*.bmp" and "BrindlewaxPic*.dat";
// failures are ignored), sets the step counter to 0 and empties the pattern information.
void ResetSteps(const QString& workFolder, int& stepCounter, PatternInfo& info);

}  // namespace bw

// The step files of the working folder: "BrindlewaxPic" + number + ".bmp" (the picture) and
// ".dat" (the pattern state), one pair per recorded step, with the step counter.
#pragma once

#include <QString>

namespace bw {

// Deletes every step file of the working folder ("BrindlewaxPic*.bmp" and "BrindlewaxPic*.dat";
// failures are ignored) and sets the step counter to 0.
void ResetSteps(const QString& workFolder, int& stepCounter);

}  // namespace bw

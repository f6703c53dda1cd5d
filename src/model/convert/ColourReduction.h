// Colour reduction: the picture is brought down to a target number of colours (optionally grey
// shades) by the image converter program, read back, and then cleared of isolated stitches
// when asked. The converter works on the snapshot of the step just written.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "image/PixelBuffer.h"
#include "model/pattern/Steps.h"
#include "model/picture/PictureFiles.h"

namespace bw {

// The targets the colour reduction dialog offers.
inline constexpr int MinTargetColours = 3;
inline constexpr int MaxTargetColours = 255;

// The converter's arguments: the snapshot of step `step`, "-w", "--o", the output
// "BrindlewaxPic0.bmp" in the same folder, "--c<target>", and "--g" for grey shades.
QStringList ReductionArguments(const QString& workFolder, int step, int target, bool grey);

struct ReductionResult {
    bool reduced = false;      // the picture was replaced by the converter's output
    int singlesReplaced = 0;   // single stitches replaced by the isolated stitch removal
    int stitchesReplaced = 0;  // every stitch the removal changed, those of pairs included
    float isolatedRate = 0;    // singlesReplaced x 100 / (width x height), single precision
    QString error;             // why nothing was reduced; "" when the converter is missing
};

// The converter's reduction linked into the caller (the batch road, where starting a second
// program would cost more than the reduction itself): reduces `picture` in place to `target`
// colours, grey shades with `grey`; false with a reason on failure.
using LinkedReduction = std::function<bool(PixelBuffer& picture, int target, bool grey, std::string& error)>;

// ReduceColours: runs the converter on the snapshot "BrindlewaxPic<step>.bmp" (which holds the
// picture as it is now), loads its output as the picture and deletes that file, then removes
// isolated stitches by `flags` (see IsolatedStitches.h). A missing converter, or one that writes
// no usable output, leaves the picture as it is.
// With `linked`, the reduction runs in this process instead and no file is read or written.
ReductionResult ReduceColours(PixelBuffer& picture, const ConverterPaths& converter, int step, int target, bool grey,
                              int flags, const std::function<void(float)>& progress = {},
                              const LinkedReduction& linked = {});

// The message threshold: a rate above this many per cent is reported to the user.
inline constexpr float IsolatedRateWorthTelling = 10.0f;

}  // namespace bw

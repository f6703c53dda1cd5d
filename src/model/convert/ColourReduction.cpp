#include "model/convert/ColourReduction.h"

#include <QFile>
#include <QFileInfo>

#include "base/Shared.h"
#include "image/Fabric.h"
#include "image/IsolatedStitches.h"

namespace bw {

QStringList ReductionArguments(const QString& workFolder, int step, int target, bool grey) {
    // Each path is one argument, so nothing in a folder name reaches a shell or becomes a switch.
    QStringList args{workFolder + QLatin1Char('/') + StepPictureName(step), QStringLiteral("-w"), QStringLiteral("--o"),
                     workFolder + QLatin1Char('/') + StepPictureName(0), QStringLiteral("--c%1").arg(target)};
    if (grey) args << QStringLiteral("--g");
    return args;
}

namespace {

// The part after the converter: the isolated stitches and their rate.
ReductionResult RemoveIsolated(PixelBuffer& picture, int flags, const std::function<void(float)>& progress) {
    ReductionResult result;
    result.reduced = true;
    if (flags == 0) return result;
    const std::vector<PixelColour> before = picture.pixels;
    result.singlesReplaced = RemoveIsolatedStitches(picture, flags, progress);
    for (std::size_t i = 0; i < before.size(); ++i) result.stitchesReplaced += before[i] != picture.pixels[i];
    result.isolatedRate = static_cast<float>(result.singlesReplaced * 100.0 / (double(picture.width) * picture.height));
    return result;
}

}  // namespace

ReductionResult ReduceColours(PixelBuffer& picture, const ConverterPaths& converter, int step, int target, bool grey,
                              int flags, const std::function<void(float)>& progress, const LinkedReduction& linked) {
    ReductionResult result;
    if (linked) {
        std::string why;
        PixelBuffer reduced = picture;
        if (!linked(reduced, target, grey, why)) {
            result.error = QString::fromStdString(why);
            return result;
        }
        KeepFabric(picture, reduced);
        picture = std::move(reduced);
        return RemoveIsolated(picture, flags, progress);
    }
    const QString copy = converter.workFolder + QLatin1Char('/') + QLatin1String(ConverterCopyName);
    QStringList programs;
    if (FileExists(copy, true)) programs << LastTestedPath();
    // The original serves when the copy cannot be run (a working folder without execute rights).
    if (!converter.fallback.isEmpty() && QFileInfo(converter.fallback).isExecutable()) programs << converter.fallback;
    if (programs.isEmpty()) return result;

    const QString output = converter.workFolder + QLatin1Char('/') + StepPictureName(0);
    QFile::remove(output);  // an old output must not pass for a new one
    const QStringList args = ReductionArguments(converter.workFolder, step, target, grey);
    int code = -1;
    for (const QString& program : programs) {
        code = RunAndWait(program, args);
        if (code != -1) break;
    }
    PixelBuffer reduced;
    QString why;
    const bool loaded = code == 0 && LoadPicture(output, reduced, &why);
    QFile::remove(output);
    if (code == -1) {
        result.error = QStringLiteral("the image converter could not be run");
        return result;
    }
    if (!loaded) {
        result.error = QStringLiteral("the image converter failed");
        return result;
    }
    if (reduced.width != picture.width || reduced.height != picture.height) {
        result.error = QStringLiteral("the image converter returned a picture of another size");
        return result;
    }
    // The converter is an outside program: whatever it did, fabric stays where it was and
    // nowhere else.
    KeepFabric(picture, reduced);
    picture = std::move(reduced);
    return RemoveIsolated(picture, flags, progress);
}

}  // namespace bw

/*
 * Makes the small copy the colour reduction preview works on, and runs the converter program on
 * that copy in the background. The constructor writes the copy as a BMP in the work folder and
 * picks the program. Request stores the wanted numbers and starts a run only when none is going.
 * Start moves the wanted numbers into the running ones and launches the process. Finished reads
 * the output, starts a waiting request at once and emits Ready. The destructor stops the process
 * and removes both files.
 */
#include "model/convert/ReductionPreview.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/Shared.h"
#include "image/BmpFile.h"
#include "image/Resize.h"

namespace bw {

// The scale is the smaller of the two ratios, so both sides fit. Example: 1000x500 into 400x400
// gives min(0.4, 0.8) = 0.4, so the copy is 400x200.
PixelBuffer PreviewCopy(const PixelBuffer& picture, int maxWidth, int maxHeight) {
    // An empty picture or a bound below 1 returns the picture unchanged.
    if (picture.Empty() || maxWidth < 1 || maxHeight < 1) return picture;
    if (picture.width <= maxWidth && picture.height <= maxHeight) return picture;
    const double scale = std::min(double(maxWidth) / picture.width, double(maxHeight) / picture.height);
    // Each side is at least 1 pixel, so a very thin picture keeps a row or column.
    const int w = std::max(1, static_cast<int>(RoundHalfEven(picture.width * scale)));
    const int h = std::max(1, static_cast<int>(RoundHalfEven(picture.height * scale)));
    // The min keeps rounding from pushing a side one pixel past its bound.
    return BoxResize(picture, std::min(w, maxWidth), std::min(h, maxHeight));
}

// The copy's size is kept so that Finished can reject an output of any other size.
ReductionPreview::ReductionPreview(const ConverterPaths& converter, const PixelBuffer& copy, QObject* parent)
    : QObject(parent), width_(copy.width), height_(copy.height) {
    // program_ stays empty here, so Available is false and Request does nothing.
    if (converter.workFolder.isEmpty() || copy.Empty()) return;
    // Names of their own: the step files ("BrindlewaxPic<n>.bmp") and the converter's output of
    // the reduction itself are never touched.
    static int made = 0;
    // The process id and a counter shared by all instances make each preview's file names distinct
    // within one run and across running copies of the program.
    const QString tag = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
    input_ = converter.workFolder + QStringLiteral("/ReducePreview%1.bmp").arg(tag);
    output_ = converter.workFolder + QStringLiteral("/ReducePreview%1-out.bmp").arg(tag);
    std::string why;
    // If the BMP cannot be written, program_ stays empty and the preview is unavailable; the
    // destructor still tries to remove both names.
    if (!WriteBmpFile(std::filesystem::path(QFile::encodeName(input_).toStdString()), copy, why, false)) return;
    const QString copyPath = converter.workFolder + QLatin1Char('/') + QLatin1String(ConverterCopyName);
    // The converter copy in the work folder is preferred, then the fallback; if neither is
    // executable, the preview is unavailable.
    if (QFileInfo(copyPath).isExecutable()) program_ = copyPath;
    else if (!converter.fallback.isEmpty() && QFileInfo(converter.fallback).isExecutable())
        program_ = converter.fallback;
    connect(&process_, &QProcess::finished, this, [this] { Finished(); });
    // Only FailedToStart is handled, because Qt emits no finished signal when a process fails to
    // start; other errors are followed by finished.
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) Finished();
    });
}

ReductionPreview::~ReductionPreview() {
    // Disconnecting first stops the kill below from reaching Finished, which could start another
    // run while the object is being destroyed.
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
    if (!input_.isEmpty()) QFile::remove(input_);
    if (!output_.isEmpty()) QFile::remove(output_);
}

void ReductionPreview::Request(int target, bool grey) {
    if (!Available()) return;
    // Overwriting drops any request still waiting, so only the latest one is kept.
    wantedTarget_ = target;
    wantedGrey_ = grey;
    pending_ = true;
    // While busy, the request waits in pending_ until Finished starts it.
    if (!Busy()) Start();
}

void ReductionPreview::Start() {
    pending_ = false;
    // The running numbers are copied so that later requests do not change the numbers the result
    // is reported with.
    runningTarget_ = wantedTarget_;
    runningGrey_ = wantedGrey_;
    // Removing the old output keeps a failed run from reading a previous result.
    QFile::remove(output_);
    QStringList args{input_, QStringLiteral("-w"), QStringLiteral("--o"), output_,
                     QStringLiteral("--c%1").arg(runningTarget_)};
    if (runningGrey_) args << QStringLiteral("--g");
    process_.start(program_, args);
}

void ReductionPreview::Finished() {
    PixelBuffer reduced;
    std::string why;
    // A result counts only with a normal exit, exit code 0, a readable BMP and the same size as
    // the copy.
    const bool ok = process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
                    ReadBmpFile(std::filesystem::path(QFile::encodeName(output_).toStdString()), reduced, why) &&
                    reduced.width == width_ && reduced.height == height_;
    // Copied before Start overwrites the running numbers for the next run.
    const int target = runningTarget_;
    const bool grey = runningGrey_;
    // A newer number starts at once; this result is still shown meanwhile.
    if (pending_) Start();
    if (ok) emit Ready(target, grey, reduced);
}

}  // namespace bw

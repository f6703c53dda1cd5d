// The colour reduction dialog's preview: a copy of the picture at the preview's size, reduced by
// the image converter program in the background (an asynchronous process), so that the dialog's
// slider and boxes never wait for it. The latest request wins: while the converter works on one
// number, a newer one waits and starts as soon as it ends; the numbers asked meanwhile are
// dropped.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include "image/PixelBuffer.h"
#include "model/picture/PictureFiles.h"

namespace bw {

// The copy the preview works on: the picture shrunk by area averaging to fit `maxWidth` x
// `maxHeight` (never enlarged).
PixelBuffer PreviewCopy(const PixelBuffer& picture, int maxWidth, int maxHeight);

class ReductionPreview : public QObject {
    Q_OBJECT
public:
    // Writes `copy` into the working folder for the converter. Without a converter (or a folder)
    // the preview is not available and requests do nothing.
    ReductionPreview(const ConverterPaths& converter, const PixelBuffer& copy, QObject* parent = nullptr);
    ~ReductionPreview() override;

    bool Available() const { return !program_.isEmpty(); }
    // True while the converter runs.
    bool Busy() const { return process_.state() != QProcess::NotRunning; }
    // Asks for the copy reduced to `target` colours (grey shades with `grey`).
    void Request(int target, bool grey);

signals:
    // The copy reduced as asked by one request; a newer request may already be running (Busy).
    void Ready(int target, bool grey, const bw::PixelBuffer& picture);

private:
    void Start();
    void Finished();

    QString program_, input_, output_;
    QProcess process_;
    int runningTarget_ = 0, wantedTarget_ = 0;
    bool runningGrey_ = false, wantedGrey_ = false;
    bool pending_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace bw

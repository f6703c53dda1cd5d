/*
 * Loads a picture already shrunk to fit a longest side, for previews and other uses that never
 * need the full size. JPEG files are decoded by libjpeg at a DCT scale of M/8 and then
 * box-resized, so a large photo is never held at full size. Any other file, or a JPEG that libjpeg
 * refuses, goes through LoadPicture at full size and is resized afterwards. Both paths treat the
 * picture as a photo, turning pixels of the marker's colour white.
 */
#include "model/picture/ScaledLoad.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "model/files/SafeFiles.h"
#include "image/Fabric.h"
#include "model/picture/PictureFiles.h"

extern "C" {
#include <jpeglib.h>
}

namespace bw {
namespace {

// `base` comes first so that the error manager pointer libjpeg passes back can be cast to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default error_exit ends the process; this one saves the message and jumps back into
// DecodeJpegScaled instead.
void OnError(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings of damaged data do not stop the decoding

bool Fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Decodes JPEG bytes at the scale M/8 into `out`. Everything libjpeg allocates is released on
// every path; nothing here may own memory across the longjmp but the buffers declared first.
bool DecodeJpegScaled(const QByteArray& bytes, int maxSide, int oversample, PixelBuffer& out, int& fullW, int& fullH,
                      QString* error) {
    jpeg_decompress_struct info;
    ErrorManager err;
    std::vector<unsigned char> row;
    PixelBuffer picture;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    // A fatal decode error lands here and destroys the decompressor.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return Fail(error, QStringLiteral("the picture cannot be decoded (%1)").arg(QString::fromLatin1(err.message)));
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    fullW = static_cast<int>(info.image_width);
    fullH = static_cast<int>(info.image_height);
    // The size is checked from the header before jpeg_start_decompress, so an oversized picture
    // allocates no output.
    if (fullW <= 0 || fullH <= 0 || std::int64_t(fullW) * fullH > MaxLoadPixels) {
        jpeg_destroy_decompress(&info);
        return Fail(error, QStringLiteral("the picture is too large (%1 x %2 pixels; at most %3 megapixels are read)")
                               .arg(fullW)
                               .arg(fullH)
                               .arg(MaxLoadPixels / 1'000'000));
    }
    // RGB output makes grayscale and YCbCr files alike arrive as three bytes per pixel, which is
    // the size of `row`.
    info.out_color_space = JCS_RGB;
    // For example, with longer side 4000, maxSide 500 and oversample 2 the scale is 2/8, which
    // gives an output of 1000 pixels.
    info.scale_num = static_cast<unsigned>(DctScaleFor(std::max(fullW, fullH), maxSide, oversample));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    picture = PixelBuffer(w, h);
    row.resize(std::size_t(w) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        unsigned char* rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        PixelColour* dst = picture.pixels.data() + std::size_t(y) * w;
        // Each pixel is packed as 0x00RRGGBB with the top byte left zero.
        for (int x = 0; x < w; ++x)
            dst[x] = (PixelColour(row[3 * x]) << 16) | (PixelColour(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(picture);
    return true;
}

}  // namespace

// Returns the smallest M from 1 to 7 whose scaled side, rounded up, reaches maxSide * oversample,
// and otherwise 8, which means full size. With 4000, 500 and 2, M = 1 gives 500 and M = 2 gives
// 1000, so the result is 2.
int DctScaleFor(int longerSide, int maxSide, int oversample) {
    for (int m = 1; m < 8; ++m)
        if ((std::int64_t(longerSide) * m + 7) / 8 >= std::int64_t(maxSide) * oversample) return m;
    return 8;
}

bool LoadPictureFitted(const QString& path, int maxSide, PixelBuffer& out, QString* error, int oversample,
                       bool* partial) {
    if (partial) *partial = false;
    QByteArray bytes;
    // Regular files only: a pipe or a device would block or never end.
    if (!ReadFileBytesWhy(path, (qint64(1) << 31) - 1, bytes, error)) return false;
    // The JPEG path is chosen from the file's first three bytes, not from its name.
    if (bytes.size() > 3 && bytes.startsWith("\xFF\xD8\xFF")) {
        if (partial) *partial = JpegDataEndsEarly(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        PixelBuffer scaled;
        int fullW = 0, fullH = 0;
        if (DecodeJpegScaled(bytes, maxSide, oversample, scaled, fullW, fullH, error)) {
            // This applies the same intake as the fallback path, which uses Photo.
            MarkerToWhite(scaled);
            const NewSize size = FitLongerSide(fullW, fullH, maxSide);
            out = size.width == scaled.width && size.height == scaled.height
                      ? std::move(scaled)
                      : BoxResize(scaled, size.width, size.height);
            return true;
        }
        // A JPEG that libjpeg refuses may still be one the picture loader reads.
    }
    // The file's bytes are freed before LoadPicture reads the file again at full size.
    bytes.clear();
    PixelBuffer whole;
    if (!LoadPicture(path, whole, error, partial, PictureIntake::Photo)) return false;
    const NewSize size = FitLongerSide(whole.width, whole.height, maxSide);
    out = size.width == whole.width && size.height == whole.height ? std::move(whole)
                                                                   : BoxResize(whole, size.width, size.height);
    return true;
}

}  // namespace bw

// Picture files in and out: reading BMP, GIF, JPEG and every other format the image readers
// offer (PNG, WebP, TIFF, ...) into a PixelBuffer, and writing the
// picture as BMP (our own writer) or as GIF / JPEG through the image converter program.
// Used by the File menu and by the batch command.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "base/Folders.h"
#include "image/PixelBuffer.h"

namespace bw {

// Largest picture the loader accepts: 100 megapixels (400 MB as a PixelBuffer). Larger
// headers are refused before anything is decoded; a 30000 x 30000 JPEG header is only a
// few hundred bytes but would ask for 3.6 GB.
inline constexpr std::int64_t MaxLoadPixels = 100'000'000;

// How a picture's pixels come in. Either way a picture with transparency gets bare fabric
// (BackgroundMarker) where its alpha is below 128, and its other pixels are laid over white (one
// that comes out as the marker's colour becomes white).
enum class PictureIntake {
    AsStored,  // the pixels as the file holds them: the marker's colour is fabric (the program's own files)
    Photo,     // a picture taken in (open, clipboard, command line): only what the user removes is
               // fabric, so a pixel of the marker's exact colour becomes white
};

// True when the JPEG data ends before its first scan does.
bool JpegDataEndsEarly(const uchar* data, qsizetype size);

// Reads a picture in any format the image readers offer (decided by its content, not its
// name). Animated and multi-page files read their first frame. On failure returns false and
// says why in `error` (the file name is not included). `partial`, when given, is set when the
// file ends before its picture does (a truncated JPEG or GIF): the picture is still returned, with the
// missing part filled in by the decoder.
bool LoadPicture(const QString& path, PixelBuffer& out, QString* error = nullptr, bool* partial = nullptr,
                 PictureIntake intake = PictureIntake::AsStored);

// QImage -> PixelBuffer by `intake`. An image above MaxLoadPixels gives an empty buffer.
PixelBuffer ImageToPixels(const QImage& image, PictureIntake intake = PictureIntake::AsStored);
// The same into `out`, reusing its memory when the size is the same.
void ImageToPixels(const QImage& image, PixelBuffer& out, PictureIntake intake = PictureIntake::AsStored);
// PixelBuffer -> an opaque QImage (Format_RGB32).
QImage PixelsToImage(const PixelBuffer& picture);

enum class PictureSave {
    Written,     // the file is there
    NotWritten,  // an extension other than bmp, gif or jpg: nothing was attempted
    Failed,      // nothing usable was written; a file that stood at the path is untouched
};

// Where the image converter lives: "IO.exe" in the working folder, and its original
// "Tables/PictOut.tbl", run instead when the copy cannot be run (a temporary folder mounted
// without execute rights).
struct ConverterPaths {
    QString workFolder;
    QString fallback;
};
ConverterPaths ConverterPathsOf(const Folders& folders);

// Writes the picture to `path` by the extension after the last "." of its file name,
// lower-cased: "bmp" by our BMP writer; "gif" and "jpg" through the converter, from the
// temporary BMP "BrindlewaxPic0.bmp" in the working folder, which stays there. The converter
// is started with an argument list. `error` says what went wrong on Failed.
PictureSave WritePictureFile(const PixelBuffer& picture, const QString& path, const ConverterPaths& converter,
                             QString* error = nullptr);

// The file name of the temporary BMP handed to the converter.
inline constexpr const char* ConverterInputName = "BrindlewaxPic0.bmp";

}  // namespace bw

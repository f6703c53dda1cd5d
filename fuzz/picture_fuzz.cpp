// The picture loader: the content decides the format (BMP, GIF, JPEG, PNG, ... through the
// image readers), with the loader's own size checks and the cut-off JPEG test.
#include "FuzzTarget.h"
#include "model/picture/PictureFiles.h"

BW_FUZZ_TARGET {
    bw::PixelBuffer picture;
    QString error;
    bool partial = false;
    bw::LoadPicture(bw::fuzz::ScratchFile(data, size), picture, &error, &partial);
}

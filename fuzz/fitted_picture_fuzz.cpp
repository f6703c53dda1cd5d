// The picture loader for a picture about to be shrunk: JPEGs decoded at a reduced scale.
#include "FuzzTarget.h"
#include "model/picture/ScaledLoad.h"

BW_FUZZ_TARGET {
    bw::PixelBuffer picture;
    QString error;
    bw::LoadPictureFitted(bw::fuzz::ScratchFile(data, size), 40, picture, &error);
}

// Our BMP reader (pictures, and the step pictures of projects).
#include "FuzzTarget.h"
#include "image/BmpFile.h"

BW_FUZZ_TARGET {
    bw::PixelBuffer picture;
    std::string error;
    bw::DecodeBmp({data, size}, picture, error);
}

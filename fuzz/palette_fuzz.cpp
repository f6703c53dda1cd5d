// Thread palette files (".plx").
#include "FuzzTarget.h"
#include "model/palette/Palette.h"

BW_FUZZ_TARGET {
    bw::LoadedPalette palette;
    bw::ParsePalette(bw::fuzz::Bytes(data, size), palette);
}

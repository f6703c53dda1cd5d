// The palette keys table ("PalKeys.tbl").
#include "FuzzTarget.h"
#include "model/palette/Palette.h"

BW_FUZZ_TARGET {
    bw::PaletteKeys keys;
    if (keys.Parse(bw::fuzz::Bytes(data, size))) keys.FindPaletteKey(QStringLiteral("DMC"));
}

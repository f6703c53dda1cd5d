// The description file beside a window texture (colours and the painting method).
#include "FuzzTarget.h"
#include "model/look/TextureDescription.h"

BW_FUZZ_TARGET {
    bw::ReadTextureDescription(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}

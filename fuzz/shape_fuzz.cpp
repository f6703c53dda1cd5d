// Shape files of the Shapes folder (the program's and the user's), with mirrored factors too.
#include "FuzzTarget.h"
#include "model/extras/Shapes.h"

BW_FUZZ_TARGET {
    bw::LoadedShape shape;
    int failedAt = 0;
    bw::ParseShape(bw::fuzz::Bytes(data, size), 1, 1, shape, &failedAt);
    bw::ParseShape(bw::fuzz::Bytes(data, size), -1, -1, shape, &failedAt);
    bw::ShapeDisplayName(bw::fuzz::Bytes(data, size), QStringLiteral("@001.txt"), QStringLiteral("fr"));
}

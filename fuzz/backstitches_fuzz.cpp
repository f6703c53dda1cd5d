// Backstitch lists: the lines of a step (".bst") and of the project archive's member.
#include "FuzzTarget.h"
#include "model/pattern/Backstitch.h"

BW_FUZZ_TARGET {
    bw::BackstitchList lines;
    QString error;
    bw::DecodeBackstitches(bw::fuzz::Bytes(data, size), lines, &error);
}

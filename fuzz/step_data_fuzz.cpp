// Step files: the pattern state of a step (".dat").
#include "FuzzTarget.h"
#include "model/pattern/StepData.h"

BW_FUZZ_TARGET {
    bw::PatternState state;
    QString error;
    bw::DecodeStepData(bw::fuzz::Bytes(data, size), state, error);
}

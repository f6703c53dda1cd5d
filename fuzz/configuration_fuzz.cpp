// The configuration file.
#include "FuzzTarget.h"
#include "model/settings/Settings.h"

// Parses the bytes against a value-initialised ScreenGeometry; the filled settings are discarded.
BW_FUZZ_TARGET {
    bw::Settings settings;
    bw::ParseConfiguration(bw::fuzz::Bytes(data, size), settings, bw::ScreenGeometry{});
}

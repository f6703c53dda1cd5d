// Interchange files (".oxs") from other cross-stitch programs.
#include "FuzzTarget.h"
#include "model/exchange/Oxs.h"

BW_FUZZ_TARGET {
    bw::Chart chart;
    bw::ChartWarnings warnings;
    QString error;
    bw::ParseOxs(bw::fuzz::Bytes(data, size), QStringLiteral("fuzz"), chart, &warnings, &error);
}

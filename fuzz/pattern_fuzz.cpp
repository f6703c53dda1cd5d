// Pattern files (".uxs").
#include "FuzzTarget.h"
#include "model/pattern/PatternFile.h"

// Only the parse is exercised; the contents and error are dropped after each input.
BW_FUZZ_TARGET {
    bw::PatternFileContents contents;
    QString error;
    bw::ParsePatternFile(bw::fuzz::Bytes(data, size), contents, &error);
}

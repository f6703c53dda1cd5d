// Language files, and the lookup of every text read with its substitutions and plural markers.
#include "FuzzTarget.h"
#include "model/text/TextCatalog.h"

BW_FUZZ_TARGET {
    bw::TextCatalog catalog;
    catalog.Load(bw::fuzz::Bytes(data, size));
    const QStringList values = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("x&y"), QStringLiteral("1e3")};
    int looked = 0;
    for (const auto& entry : catalog.Entries()) {
        if (++looked > 64) break;
        catalog.showHotKeys = looked % 2 == 0;
        catalog.LookupText(entry.tag, values, looked % 3 == 0);
    }
    catalog.LookupText(0x7F01);
}

/*
 * Fills one thread record for a thread chosen from the palette, laid out like the records
 * BuildPatternModel makes, so it can be appended to the thread table.
 */
#include "model/pattern/PickedThread.h"

namespace bw {

void PickThread(PatternThread& picked, const PaletteThread& thread, const QString& paletteCode, const PaletteKeys& keys,
                int threadCount) {
    picked.PaletteCodes[0] = paletteCode;
    if (const PaletteKey* key = keys.Entry(keys.FindPaletteKey(paletteCode))) {
        picked.Brands[0] = key->Brand;
        // Attributes[1] keeps its value here, whereas a build sets it to 0.
        picked.Attributes[0] = key->Attr1;
        picked.Attributes[2] = key->Attr2;
        picked.Attributes[3] = key->Attr3;
        picked.RangeNames[0] = key->FullName;
    }
    picked.Colours = {static_cast<std::int32_t>(thread.Colour), -1};
    picked.References[0] = thread.Reference;
    picked.Names[0] = thread.Name;
    // Stitch bytes 0 and 1 keep their values; only bytes 2 to 8 take the defaults.
    for (std::size_t i = 2; i < picked.StitchBytes.size(); ++i) picked.StitchBytes[i] = DefaultStitchBytes[i];
    // After 3 threads, for example, the symbol is 36, the same code a build gives record 4.
    const auto symbol = static_cast<std::uint16_t>(NextThreadSymbol(threadCount));
    picked.Symbols = {symbol, symbol};
    picked.SymbolFont = QStringLiteral("Arial");
    picked.EndBytes[2] = 1;
}

}  // namespace bw

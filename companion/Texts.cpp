/*
 * Holds the viewer's English texts in the language-file form, parses them once into a catalog on
 * first use and serves every lookup from that catalog when the chosen language lacks a tag.
 * ViewerText decides this per tag, so a partial translation mixes with English rather than showing
 * blanks. LoadProgramLanguage finds the main program's configuration from the program folder,
 * reads only the language setting from it and loads the matching file from the Languages folder.
 */
#include "companion/Texts.h"

#include "base/Folders.h"
#include "model/settings/Settings.h"

namespace bw::companion {
namespace {

// In the language-file form (Windows-1252). English.lng holds the same.
constexpr char English[] =
    "6A00\n&File\n"
    "6A01\n&Open...\n"
    "6A02\nOpen &recent\n"
    "6A03\nSave as &OXS...\n"
    "6A04\n&Export PDF...\n"
    "6A05\n&Print...\n"
    "6A06\n&Close\n"
    "6A07\n&View\n"
    "6A08\n&Symbols\n"
    "6A09\n&Colours\n"
    "6A0A\nSymbols &and colours\n"
    "6A0B\nZoom &in\n"
    "6A0C\nZoom &out\n"
    "6A0D\n&Fit the window\n"
    "6A0E\nClear the &highlight\n"
    "6A0F\nThe chart cannot be shown.\n\\N\n%1\n"
    "6A10\n%1 was opened without some of its contents:\n\\N\n%2\n"
    "6A11\nSave as OXS\n"
    "6A12\nInterchange files (*.oxs)\n"
    "6A13\n%1 was not written.\n\\N\n%2\n"
    "6A14\nSaved %1\n"
    "6A15\nExport PDF\n"
    "6A16\nPDF files (*.pdf)\n"
    "6A17\nWriting the chart pages...\n"
    "6A18\nThe chart was not printed.\n\\N\n%1\n"
    "6A19\n%1 x %2 stitches, @3(%3 thread,%3 threads)\n"
    "6A1A\nfabric\n"
    "6A1B\nColumn %1, row %2: %3\n"
    "6A1C\nOpen a pattern (.uxs) or an interchange file (.oxs) from the File menu.\n"
    "6A1D\nOpen chart\n"
    "6A1E\nCharts (*.uxs *.oxs);;Patterns (*.uxs);;Interchange files (*.oxs);;All files (*)\n"
    "6A1F\nChart pages\n"
    "6A20\nStitches per page:\n"
    "6A21\nAcross and down, where the paper holds them with cells of at least 2 mm.\n"
    "6A22\nFit the page: cells as large as the paper allows\n"
    "6A23\nBlack and white (symbols only)\n"
    "6A24\nPaper:\n"
    "6A25\nFabric for the skeins (stitches per inch):\n"
    "6A26\nStrands:\n"
    "6A27\nKey order:\n"
    "6A28\nBy number\n"
    "6A29\nBy symbol\n"
    "6A2A\nBy stitches\n"
    "6A2B\nA page showing the pattern stitched\n"
    "6A2C\nThread\n"
    "6A2D\nName\n"
    "6A2E\nStitches\n"
    "6A2F\nBrindlewax Chart\n"
    "6A3F\n";

}  // namespace

const TextCatalog& EnglishViewerTexts() {
    // Built on first call only; C++ makes the initialisation of a function-local static run once
    // even with several threads.
    static const TextCatalog catalog = [] {
        TextCatalog c;
        // The size minus one leaves out the array's terminating null.
        c.Load(QByteArrayView(English, qsizetype(sizeof(English) - 1)));
        c.showHotKeys = true;
        return c;
    }();
    return catalog;
}

QString ViewerText(const TextCatalog* texts, std::uint16_t tag, const QStringList& values) {
    // A null catalog, or one without this tag, falls through to the built-in English.
    return texts && texts->Find(tag) ? texts->LookupText(tag, values) : EnglishViewerTexts().LookupText(tag, values);
}

bool LoadProgramLanguage(const QString& programFolder, TextCatalog& out) {
    const Folders folders = ResolveFolders(programFolder);
    Settings settings;
    // Only the language setting is read from the result, so an empty screen geometry is passed.
    ReadConfiguration(folders.configFile, settings, ScreenGeometry{});
    // The viewer's menus show their access keys whatever the main program's option says.
    out.showHotKeys = true;
    // The path is <program folder's Languages>/<language>.lng, and the result is whatever LoadFile
    // returns.
    return out.LoadFile(folders.Sub(QStringLiteral("Languages")) + QLatin1Char('/') + settings.language +
                        QStringLiteral(".lng"));
}

}  // namespace bw::companion

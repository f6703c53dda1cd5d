/*
 * Holds the shared parts of the batch command: option lookup on the parsed context, the output and
 * error helpers, picture loading, colour and thread formatting, the text subcommand and the table
 * of subcommands. Each Run function in the table gets a Context whose positional arguments and
 * options are already split. It reports through Print, Warn, Fail or UsageError and returns their
 * 1 or 2 as its exit code. All four helpers pass their text through Shown first, so text read from
 * files cannot steer the terminal. FindCommand scans the table that Commands builds once.
 */
#include "bwpic/Command.h"

#include <cstdio>

#include "base/Printable.h"
#include "image/PixelBuffer.h"
#include "model/picture/PictureFiles.h"
#include "model/text/TextCatalog.h"

namespace bw::cli {

// A bare "--name" and "--name=value" both count. A longer option that shares the prefix does not:
// for "--grey", "--greyer" fails because the next character must be "=" or the end. An option that
// takes a value is therefore seen here whatever its value, even an empty one.
bool Context::HasOption(const QString& name) const {
    for (const QString& o : options)
        if (o == name || o.startsWith(name + QLatin1Char('='))) return true;
    return false;
}

// Only the "--name=value" form gives a value, and the first such entry wins: options
// {"--width=40", "--width=50"} give "40". A bare "--width" gives the empty string, the same as an
// absent option, so a caller that must tell the two apart also asks HasOption.
QString Context::OptionValue(const QString& name) const {
    for (const QString& o : options)
        if (o.startsWith(name + QLatin1Char('='))) return o.mid(name.size() + 1);
    return {};
}

// Built from the language field, so --language or the configuration decides which file it names.
// Whether the file exists is not checked here.
QString Context::LanguageFile() const {
    return programFolder + QStringLiteral("/Languages/") + language + QStringLiteral(".lng");
}

namespace {

// Texts from files reach the terminal: control characters are shown, never obeyed.
QString Shown(const QString& text) {
    // Splitting on line feeds and joining again keeps the line breaks of a multi-line text. Every
    // other control character inside a line goes through Printable.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = Printable(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void Print(const QString& line) {
    // Written with fwrite and the byte count rather than through a printf format, so a "%" in the
    // text comes out as it is.
    const QByteArray bytes = Shown(line).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // The line feed is added after the shown text, so a caller passes the line without one and
    // each call ends exactly one line.
    std::fputc('\n', stdout);
}

int Fail(const QString& message) {
    // The message is an argument of "%s", never the format, so a "%" in a file name prints
    // literally. The 1 it returns is the failure exit code that subcommands return directly.
    std::fprintf(stderr, "bwpic: %s\n", Shown(message).toUtf8().constData());
    return 1;
}

// Same "bwpic: " line as Fail, but it returns nothing, so the subcommand carries on.
void Warn(const QString& message) { std::fprintf(stderr, "bwpic: %s\n", Shown(message).toUtf8().constData()); }

int LoadInput(const QString& path, PixelBuffer& picture, PictureIntake intake) {
    QString why;
    bool partial = false;
    // why holds the loader's reason, and the message reads "path: reason".
    if (!LoadPicture(path, picture, &why, &partial, intake)) return Fail(QStringLiteral("%1: %2").arg(path, why));
    if (partial) {
        // A cut-short file may have decoded part of its picture. The buffer is emptied so that a
        // caller ignoring the code still holds no half picture.
        picture = PixelBuffer();
        return Fail(QStringLiteral("%1: the picture file is cut short (it ends before its picture does)").arg(path));
    }
    return 0;
}

int UsageError(const QString& message) {
    // Exit code 2 keeps a usage error apart from a failure (1). The hint points the user to the
    // full help.
    std::fprintf(stderr, "bwpic: %s (see bwpic --help)\n", Shown(message).toUtf8().constData());
    return 2;
}

QString ColourHex(std::uint32_t windowColour) {
    // SwapRedBlue turns the window order, red in the low byte, into RRGGBB. Masking with 0xFFFFFF
    // drops the top byte, and arg pads to six hexadecimal digits with zeros before toUpper.
    // Example: window colour 0x00FF8040 (red 0x40, green 0x80, blue 0xFF) prints "4080FF".
    return QStringLiteral("%1").arg(SwapRedBlue(windowColour) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString ThreadLine(int number, const QString& reference, const QString& name, std::uint32_t windowColour,
                   long long stitches) {
    // One pass of arg: a "%" in a reference or name stays as it is.
    return QStringLiteral("%1\t%2\t%3\t%4\t%5 stitches")
        .arg(QString::number(number), reference, name, ColourHex(windowColour), QString::number(stitches));
}

namespace {

int RunText(Context& c) {
    // Takes two to six positional arguments: LANGUAGE and TAG, then at most four texts for %1..%4.
    if (c.args.size() < 2 || c.args.size() > 6)
        return UsageError(QStringLiteral("text needs LANGUAGE TAG [T1 [T2 [T3 [T4]]]]"));
    const QString& tagText = c.args[1];
    bool ok = false;
    // toUInt in base 16 alone would accept shorter or padded spellings, so the length is checked
    // as well. "07A2" passes, "7A2" fails for its length, and "8000" fails for lying above 0x7FFF.
    const uint tag = tagText.toUInt(&ok, 16);
    if (!ok || tagText.size() != 4 || tag > 0x7FFF)
        return UsageError(QStringLiteral("the tag must be four hexadecimal digits 0000-7FFF, not \"%1\"").arg(tagText));
    // The language comes from the first argument, not from --language or the configuration, so any
    // language file in the folder can be queried.
    const QString path = c.programFolder + QStringLiteral("/Languages/") + c.args[0] + QStringLiteral(".lng");
    TextCatalog catalog;
    // Any failure of LoadFile is reported as a missing file.
    if (!catalog.LoadFile(path)) return Fail(QStringLiteral("%1: no such language file").arg(path));
    // Set on the catalog before LookupText runs, so the lookup sees it.
    catalog.showHotKeys = c.HasOption(QStringLiteral("--hotkeys"));
    // mid(2) gives the zero to four fill-in texts. They are not checked here against the markers
    // the text uses.
    const QStringList texts = c.args.mid(2);
    Print(
        catalog.LookupText(static_cast<std::uint16_t>(tag), texts, c.HasOption(QStringLiteral("--double-ampersands"))));
    return 0;
}

}  // namespace

// These Run functions are declared here only so the table below can name them. Each is defined in
// the file its comment names.
int RunCount(Context& c);  // PictureCommands.cpp
// ConvertCommands.cpp
int RunSize(Context& c);
int RunReduce(Context& c);
int RunIsolated(Context& c);
int RunConvert(Context& c);
int RunAuto(Context& c);
int RunPalette(Context& c);
int RunInfo(Context& c);
int RunFold(Context& c);
// PreparationCommands.cpp
int RunEffect(Context& c);
int RunRotate(Context& c);
int RunMirror(Context& c);
int RunBackground(Context& c);
// ProjectCommands.cpp
bool IsProjectFileName(const QString& path);
int RunProjectInfo(Context& c);
int RunInfoCommand(Context& c);  // InfoCommands.cpp
// ExchangeCommands.cpp
int RunChart(Context& c);
int RunOxs(Context& c);
int RunUxs(Context& c);

const std::vector<Command>& Commands() {
    // A function-local static, built on the first call. Pointers that FindCommand returns into it
    // stay valid until the program ends. Each entry pairs the name, the usage line, the help, the
    // accepted options (takesValue marks those read through OptionValue) and the Run function.
    static const std::vector<Command> commands = {
        {"text",
         "text LANGUAGE TAG [T1 [T2 [T3 [T4]]]] [--hotkeys] [--double-ampersands]",
         "Prints the text of TAG (four hexadecimal digits) from the language file LANGUAGE.lng,\n"
         "with %1..%4 and the plural markers filled from T1..T4. --hotkeys keeps the access-key\n"
         "markers (&); --double-ampersands shows every ampersand literally.",
         {{"--hotkeys"}, {"--double-ampersands"}},
         RunText},
        {"count",
         "count IN",
         "Prints the number of colours of the picture IN (BMP, GIF or JPEG), the background\n"
         "marker colour (red 255, green 254, blue 255) not counted: 0 to 255, or 256 when it\n"
         "has more than 255.",
         {},
         RunCount},
        {"effect",
         "effect NAME IN OUT.bmp",
         "Applies one picture effect of the Effect menu to IN and writes OUT.bmp. NAME is filter,\n"
         "sharpen, add-black-contours, only-black-contours, add-contours, only-contours, red,\n"
         "blue, sepia, gold, pink, brown, contrast+, contrast-, brightness+ or brightness-.",
         {},
         RunEffect},
        {"rotate",
         "rotate TURN IN OUT.bmp [--grey]",
         "Turns IN and writes OUT.bmp. TURN is ccw or cw for the exact quarter turns, or a whole\n"
         "angle -90..90 other than 0 (positive: counter-clockwise) for the rotation onto a larger\n"
         "picture whose uncovered corners are bare fabric (the marker colour red 255, green 254,\n"
         "blue 255, never stitched), or grey (128, 128, 128) with --grey.",
         {{"--grey"}},
         RunRotate},
        {"mirror",
         "mirror horizontal|vertical IN OUT.bmp",
         "Mirrors IN, left and right exchanged (horizontal) or top and bottom (vertical), and\n"
         "writes OUT.bmp.",
         {},
         RunMirror},
        {"size",
         "size (PERCENT | --width W | --height H) IN OUT.bmp",
         "Adjust size: shrinks the picture IN with the area-averaging filter and writes OUT.bmp:\n"
         "to PERCENT of its size, which must lie in the range the size dialog allows for this\n"
         "picture (the longer side at most 999 and at least 10 stitches), or to exactly W (or H)\n"
         "stitches with the other side in proportion (rounded to the nearest, at least 1). A\n"
         "size of 0, past 999 or larger than the picture is refused and nothing is written.",
         {{"--width", true}, {"--height", true}},
         RunSize},
        {"background",
         "background MODE SHAPE COORDS IN OUT.bmp [--grey]",
         "Removes the background of IN: makes bare fabric (the marker colour red 255, green 254,\n"
         "blue 255, never stitched), or grey (128, 128, 128) with --grey, outside the area (MODE\n"
         "outside), outside it and then crops to the area's box (crop), or inside it (inside),\n"
         "and writes OUT.bmp. SHAPE rect or ellipse takes COORDS x1,y1,x2,y2 (two opposite\n"
         "corners; the ellipse is inscribed in their rectangle); polygon takes x1,y1,x2,y2,x3,y3,...\n"
         "(filled by the even-odd rule). Coordinates are picture pixels from 0 at the top left; a\n"
         "left or top edge lies in the area, a right or bottom edge does not.",
         {{"--grey"}},
         RunBackground},
        {"reduce",
         "reduce N IN OUT.bmp [--grey] [--singles] [--doubles]",
         "Reduces IN to at most N colours (3..255) through the image converter, in grey shades\n"
         "with --grey, then replaces isolated single (--singles) and double (--doubles)\n"
         "stitches. Prints the isolated-stitch rate in per cent with one decimal.",
         {{"--grey"}, {"--singles"}, {"--doubles"}},
         RunReduce},
        {"isolated",
         "isolated singles|doubles|both IN OUT.bmp",
         "Replaces isolated single and/or double stitches by the colour around them. Prints the\n"
         "number of single stitches replaced.",
         {},
         RunIsolated},
        {"convert",
         "convert IN OUT.uxs [--distinct] [--palette CODE] [--title T] [--author A] [--rights R] [--website W] [--notes N]",
         "Maps every colour of IN to the nearest thread of the palette CODE (default DMC) and\n"
         "writes the pattern file OUT.uxs with the texts given. With --distinct every colour\n"
         "gets a thread of its own (as many as the palette has threads of distinct colours),\n"
         "chosen for the least CIEDE2000 difference. Fails when the picture is larger than 999\n"
         "stitches a side or has more than 255 colours.",
         {{"--distinct"},
          {"--palette", true},
          {"--title", true},
          {"--author", true},
          {"--rights", true},
          {"--website", true},
          {"--notes", true}},
         RunConvert},
        {"auto",
         "auto IN OUT.uxs [--max-side S | --width W | --height H] [--colours N | --threads N] [--min-stitches K] [--grey] [--singles] [--doubles] [--palette CODE] [--project OUT.bwp] [--fast]",
         "The whole road: shrinks IN so that its longer side is exactly S stitches (default 100;\n"
         "a smaller picture keeps its size), or its width exactly W or its height exactly H with\n"
         "the other side in proportion, with the area-averaging filter, reduces it to N\n"
         "colours (default 30), removes isolated stitches as asked, converts it to the threads\n"
         "of CODE (default DMC) and writes OUT.uxs, and with --project the project as well.\n"
         "With --threads N (1..255) the picture goes straight to exactly N distinct threads,\n"
         "chosen for the least CIEDE2000 difference from the shrunk picture (not with --grey;\n"
         "removing isolated stitches may take a thread's last stitches). The picture is decoded\n"
         "whole and shrunk as Adjust size does, so the result is the windows' own; --fast decodes\n"
         "a large JPEG at a reduced scale first, quicker with slightly different pixels. With\n"
         "--min-stitches K (1..100) every thread with fewer than K stitches is folded into its\n"
         "nearest remaining thread (CIEDE2000) at the end. With --project the history starts at\n"
         "the picture as opened. IN is taken in as Open picture takes it: where a picture with\n"
         "transparency is transparent (alpha below 128) the pattern is bare fabric, and pixels\n"
         "that happen to have the marker colour become white.",
         {{"--max-side", true},
          {"--width", true},
          {"--height", true},
          {"--min-stitches", true},
          {"--colours", true},
          {"--threads", true},
          {"--grey"},
          {"--singles"},
          {"--doubles"},
          {"--palette", true},
          {"--project", true},
          {"--fast"}},
         RunAuto},
        {"fold",
         "fold K IN.uxs OUT.uxs",
         "Fold rare threads: every thread of the pattern file IN.uxs with fewer than K stitches\n"
         "(1..100) gives its stitches to the remaining thread nearest to it (CIEDE2000); writes\n"
         "OUT.uxs with the texts and the other threads kept, and prints each thread that went:\n"
         "reference TAB name TAB its stitches. A pattern without such threads is written as it is.",
         {},
         RunFold},
        {"palette",
         "palette CODE",
         "Prints the thread palette CODE, one thread a line: reference TAB name TAB RRGGBB.",
         {},
         RunPalette},
        {"info",
         "info FILE [--title T] [--author A] [--rights R] [--website W] [--notes N]",
         "Describes a pattern file (.uxs): its size, its threads with their stitch counts and its\n"
         "texts; or a project (.bwp): its steps, archive and frame, the size of its current\n"
         "picture, its threads when converted, and its pattern information.\n"
         "With any of --title, --author, --rights (the rights notice), --website or --notes the\n"
         "file's information is changed first, as Edit information keeps it: trimmed, the first\n"
         "four on one line of at most 255 characters, characters outside Windows-1252 as \"?\",\n"
         "an empty title replaced by the default title. The file is rewritten whole or not at\n"
         "all; its threads, stitches and steps are kept.",
         {{"--title", true}, {"--author", true}, {"--rights", true}, {"--website", true}, {"--notes", true}},
         RunInfoCommand},
        {"chart",
         "chart IN.uxs|IN.oxs OUT.pdf [--per-page N] [--bw] [--paper a4|letter]",
         "Writes the printable chart of the pattern IN as OUT.pdf: a cover with the texts, a\n"
         "preview and the finished sizes, the thread key with symbols, stitch counts and skeins\n"
         "(14-count fabric, 2 strands), a page map and the chart pages of N stitches across\n"
         "(10..200, default 60) with 3 rows and columns repeated where pages meet. --bw prints\n"
         "symbols without colour; --paper chooses A4 (default) or US Letter.",
         {{"--per-page", true}, {"--bw"}, {"--paper", true}},
         RunChart},
        {"oxs",
         "oxs IN.uxs OUT.oxs",
         "Writes the pattern IN as an open cross-stitch interchange file (.oxs) that other\n"
         "cross-stitch programs read: the texts, the threads and every full stitch.",
         {},
         RunOxs},
        {"uxs",
         "uxs IN.oxs OUT.uxs [--palette CODE]",
         "Reads an interchange file (.oxs) and writes it as a pattern file. Each thread that\n"
         "names a thread of the palette CODE keeps it; any other colour takes the nearest thread\n"
         "of CODE (default: the palette of the brand most threads name, else DMC). Part and back\n"
         "stitches are left out, with a note on standard error.",
         {{"--palette", true}},
         RunUxs},
    };
    // Returned by reference, so every caller sees the same single table.
    return commands;
}

// Matches the name exactly and with case. The scan is linear because the table is short. Returns
// nullptr for an unknown subcommand, which the caller must check before calling run.
const Command* FindCommand(const QString& name) {
    for (const Command& c : Commands())
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

}  // namespace bw::cli

#include <cstdio>

#include "app/Ansi.h"
#include "bwpic/Command.h"
#include "settings/TextCatalog.h"

namespace bw::cli {

bool Context::HasOption(const QString& name) const {
    for (const QString& o : options)
        if (o == name || o.startsWith(name + QLatin1Char('='))) return true;
    return false;
}

QString Context::OptionValue(const QString& name) const {
    for (const QString& o : options)
        if (o.startsWith(name + QLatin1Char('='))) return o.mid(name.size() + 1);
    return {};
}

void Print(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "bwpic: %s\n", message.toUtf8().constData());
    return 1;
}

int UsageError(const QString& message) {
    std::fprintf(stderr, "bwpic: %s (see bwpic --help)\n", message.toUtf8().constData());
    return 2;
}

namespace {

int RunText(Context& c) {
    if (c.args.size() < 2 || c.args.size() > 6) return UsageError(QStringLiteral("text needs LANGUAGE TAG [T1 [T2 [T3 [T4]]]]"));
    const QString& tagText = c.args[1];
    bool ok = false;
    const uint tag = tagText.toUInt(&ok, 16);
    if (!ok || tagText.size() != 4 || tag > 0x7FFF)
        return UsageError(QStringLiteral("the tag must be four hexadecimal digits 0000-7FFF, not \"%1\"").arg(tagText));
    const QString path = c.programFolder + QStringLiteral("/Languages/") + c.args[0] + QStringLiteral(".lng");
    TextCatalog catalog;
    if (!catalog.LoadFile(path)) return Fail(QStringLiteral("%1: no such language file").arg(path));
    catalog.showHotKeys = c.HasOption(QStringLiteral("--hotkeys"));
    const QStringList texts = c.args.mid(2);
    Print(catalog.LookupText(static_cast<std::uint16_t>(tag), texts, c.HasOption(QStringLiteral("--double-ampersands"))));
    return 0;
}

}  // namespace

int RunCount(Context& c);  // PictureCommands.cpp

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"text", "text LANGUAGE TAG [T1 [T2 [T3 [T4]]]] [--hotkeys] [--double-ampersands]",
         "Prints the text of TAG (four hexadecimal digits) from the language file LANGUAGE.lng,\n"
         "with %1..%4 and the plural markers filled from T1..T4. --hotkeys keeps the access-key\n"
         "markers (&); --double-ampersands shows every ampersand literally.",
         RunText},
        {"count", "count IN",
         "Prints the number of colours of the picture IN (BMP, GIF or JPEG), the background\n"
         "marker colour (red 255, green 254, blue 255) not counted: 0 to 255, or 256 when it\n"
         "has more than 255.",
         RunCount},
    };
    return commands;
}

}  // namespace bw::cli

// info: describes a pattern file or a project, after changing its information texts when any
// of --title, --author, --rights, --website or --notes is given.
#include "bwpic/Command.h"
#include "model/text/TextCatalog.h"
#include "model/work/Operations.h"

namespace bw::cli {

int RunInfo(Context& c);  // ConvertCommands.cpp: a pattern file
// ProjectCommands.cpp
bool IsProjectFileName(const QString& path);
int RunProjectInfo(Context& c);

int RunInfoCommand(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("info needs one file: info FILE"));
    const QString& path = c.args[0];
    InfoChanges changes;
    const std::pair<const char*, std::optional<QString>*> fields[] = {{"--title", &changes.title},
                                                                      {"--author", &changes.author},
                                                                      {"--rights", &changes.rightsNotice},
                                                                      {"--website", &changes.webSite},
                                                                      {"--notes", &changes.notes}};
    for (const auto& [name, field] : fields)
        if (c.HasOption(QLatin1String(name))) *field = c.OptionValue(QLatin1String(name));
    if (changes.Any()) {
        PaletteKeys keys;
        TextCatalog texts;
        texts.LoadFile(c.LanguageFile());
        const OpResult r = SetFileInformation(WorkEnvFor(c.programFolder, keys, texts), path, changes);
        if (!r.Ok()) return Fail(QStringLiteral("%1: %2").arg(path, r.error));
    }
    return IsProjectFileName(path) ? RunProjectInfo(c) : RunInfo(c);
}

}  // namespace bw::cli

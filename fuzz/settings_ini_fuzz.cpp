// The settings files read for the companion viewer (INI sections and values).
#include <QVariant>

#include "FuzzTarget.h"
#include "model/pattern/Handoff.h"

BW_FUZZ_TARGET {
    const QString path = bw::fuzz::ScratchFile(data, size, ".ini");
    const QString section = QStringLiteral("Software\\Brindlewax");
    bw::ReadSetting(path, section, QStringLiteral("InstDir"), QStringLiteral("S"), QString());
    bw::ReadSetting(path, section, QStringLiteral("Version"), QStringLiteral("D"), 0);
    bw::ReadSetting(path, section, QStringLiteral("Flag"), QStringLiteral("B"), false);
}

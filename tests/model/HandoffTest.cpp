/*
 * Tests the handoff to the companion program and the settings reader. PlanCompanionCall turns an
 * install folder, a version text, a pattern path and a code into the program and arguments to run,
 * and flags versions that are too old. ReadSetting takes a root name or an INI path plus a
 * section, a name and a type letter, and gives back a status and a value, with the default used
 * when nothing is found. The second test points XDG_CONFIG_DIRS at the test folder so that a root
 * name is looked up in a per-root INI file there.
 */
#include <gtest/gtest.h>

#include "model/pattern/Handoff.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(Handoff, TheVersionDecidesTheSwitch) {
    struct Case {
        const char* version;
        bool tooOld;
    };
    // The cases fix the version rule by example: 1.07.23 and up pass, 1.07.22 is too old, 1.07.3
    // passes, and an empty version counts as too old.
    const Case cases[] = {{"1.07.23", false}, {"1.07.22", true}, {"1.10.00", false},
                          {"1.07.3", false},  {"", true},        {"0.99", true}};
    for (const Case& c : cases) {
        const CompanionCall call = PlanCompanionCall(QStringLiteral("/opt/brindlewax"), QLatin1String(c.version),
                                                     QStringLiteral("/w/p.uxs"), QStringLiteral("C0FFEE"));
        EXPECT_TRUE(call.installed);
        EXPECT_EQ(call.tooOld, c.tooOld) << c.version;
        EXPECT_EQ(call.program, QStringLiteral("/opt/brindlewax/Brindlewax.exe"));
        // A too-old companion gets only the file; a current one gets the code after "/G" before
        // it.
        const QStringList args = c.tooOld ? QStringList{QStringLiteral("/w/p.uxs")}
                                          : QStringList{QStringLiteral("/GC0FFEE"), QStringLiteral("/w/p.uxs")};
        EXPECT_EQ(call.arguments, args) << c.version;
    }
    // An empty install folder means the companion is not installed, whatever the version.
    EXPECT_FALSE(PlanCompanionCall(QString(), QStringLiteral("1.10.00"), QStringLiteral("p.uxs"), QStringLiteral("1"))
                     .installed);
}

TEST(Handoff, ReadSettingReadsRootsAndIniFiles) {
    TestEnvironment env;
    // The variable is saved here and put back at the end of the test, so later tests see the
    // machine's own value.
    const QByteArray machine = qgetenv("XDG_CONFIG_DIRS");
    // The first folder does not exist, so the lookup has to go on to the second to find
    // Brindlewax/HKLM.ini.
    qputenv("XDG_CONFIG_DIRS", (env.Root() + QStringLiteral("/none:") + env.Root() + QStringLiteral("/etc")).toUtf8());
    WriteFile(env.Root() + QStringLiteral("/etc/Brindlewax/HKLM.ini"),
              "; the companion's installation\r\n[Other]\r\nInstDir=/wrong\r\n[Software\\Brindlewax]\r\n"
              "instdir = /opt/brindlewax\r\nVersion=\"1.07.23\"\r\nCount=42\r\nFlag=1\r\n");
    const QString ini = env.Root() + QStringLiteral("/my.ini");
    WriteFile(ini, "[Sect]\nName=" + QByteArray(300, 'x') + "\n");

    struct Case {
        const char* root;
        const char* section;
        const char* name;
        const char* type;
        int status;
        QVariant value;
    };
    // Root, section and name match in any case; blanks around "=" and the quotes around a value
    // are dropped; InstDir in another section is ignored; types S, D and B give text, number and
    // truth value; a missing name or section gives status 2 with the default, and an unknown root
    // gives 99.
    const Case cases[] = {
        {"HKLM", "Software\\Brindlewax", "InstDir", "S", 0, QStringLiteral("/opt/brindlewax")},
        {"hklm", "software\\brindlewax", "VERSION", "s", 0, QStringLiteral("1.07.23")},
        {"HKLM", "Software\\Brindlewax", "Count", "D", 0, 42},
        {"HKLM", "Software\\Brindlewax", "Flag", "B", 0, true},
        {"HKLM", "Software\\Brindlewax", "Missing", "S", 2, QStringLiteral("dflt")},
        {"HKLM", "Software\\Nothing", "InstDir", "S", 2, QStringLiteral("dflt")},
        {"HKCU", "Software\\Brindlewax", "InstDir", "S", 2, QStringLiteral("dflt")},
        {"NOROOT", "Sect", "Name", "S", 99, QStringLiteral("dflt")},
    };
    for (const Case& c : cases) {
        const SettingValue v = ReadSetting(QLatin1String(c.root), QLatin1String(c.section), QLatin1String(c.name),
                                           QLatin1String(c.type), QStringLiteral("dflt"));
        EXPECT_EQ(v.status, c.status) << c.root << " " << c.name;
        EXPECT_EQ(v.value, c.value) << c.root << " " << c.name;
    }
    const SettingValue fromIni =
        ReadSetting(ini, QStringLiteral("sect"), QStringLiteral("name"), QStringLiteral("S"), QString());
    EXPECT_EQ(fromIni.status, 0);
    // The 300-character value comes back cut to 254 characters.
    EXPECT_EQ(fromIni.value.toString(), QString(254, QLatin1Char('x')));
    EXPECT_EQ(
        ReadSetting(ini, QStringLiteral("sect"), QStringLiteral("other"), QStringLiteral("S"), QStringLiteral("d"))
            .value,
        QStringLiteral("d"));
    qputenv("XDG_CONFIG_DIRS", machine);
}

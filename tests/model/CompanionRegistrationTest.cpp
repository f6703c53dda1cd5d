/*
 * Tests that RegisterCompanion writes InstDir and Version into the user's own HKLM.ini, so that
 * ReadSetting prefers them over the machine-wide file found through XDG_CONFIG_DIRS. The section
 * is matched without regard to case, and other sections and lines stay as they are. Registering
 * twice adds nothing, and a path that cannot be written is refused with a reason.
 */
#include <gtest/gtest.h>

#include "model/pattern/CompanionRegistration.h"
#include "model/pattern/Handoff.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

TEST(CompanionRegistration, TheUsersEntriesComeFirstAndOtherLinesStay) {
    TestEnvironment env;
    const QByteArray machine = qgetenv("XDG_CONFIG_DIRS");
    // Points the machine-wide search path at the test root; the old value is put back at the end.
    qputenv("XDG_CONFIG_DIRS", (env.Root() + QStringLiteral("/etc")).toUtf8());
    WriteFile(env.Root() + QStringLiteral("/etc/Brindlewax/HKLM.ini"),
              "[Software\\Brindlewax]\nInstDir=/opt/system\nVersion=1.07.23\n");
    auto read = [](const char* name) {
        return ReadSetting(QStringLiteral("HKLM"), QStringLiteral("Software\\Brindlewax"), QLatin1String(name),
                           QStringLiteral("S"), QString())
            .value.toString();
    };
    EXPECT_EQ(read("InstDir"), QStringLiteral("/opt/system"));

    const QString user = UserRegistryRootFile(QStringLiteral("HKLM"));
    EXPECT_EQ(user, env.home + QStringLiteral("/.config/Brindlewax/HKLM.ini"));
    // The same key in [Other], plus a lower-case section and key, test that only the matching
    // section is rewritten.
    WriteFile(user, "; mine\n[Other]\nInstDir=/elsewhere\n[software\\brindlewax]\ninstdir = /old\nKeep=1\n");
    ASSERT_TRUE(RegisterCompanion(user, QStringLiteral("/home/me/Brindlewax Pic"), QStringLiteral("1.13.00")));
    EXPECT_EQ(read("InstDir"), QStringLiteral("/home/me/Brindlewax Pic"));
    EXPECT_EQ(read("Version"), QStringLiteral("1.13.00"));
    // The old instdir line is replaced in place under the key's own spelling, Version is inserted
    // after it, and Keep=1 stays.
    EXPECT_EQ(ReadFile(user), QByteArray("; mine\n[Other]\nInstDir=/elsewhere\n[software\\brindlewax]\n"
                                         "InstDir=/home/me/Brindlewax Pic\nVersion=1.13.00\nKeep=1\n"));
    // Registering again changes nothing more.
    ASSERT_TRUE(RegisterCompanion(user, QStringLiteral("/home/me/Brindlewax Pic"), QStringLiteral("1.13.00")));
    // One InstDir sits in [Other] and one in the registered section, so no duplicate was added.
    EXPECT_EQ(ReadFile(user).count("InstDir="), 2);
    // A file that cannot be written: nothing changes, and the reason is given.
    QString error;
    // HKLM.ini is a file, so a path beneath it cannot be created.
    EXPECT_FALSE(RegisterCompanion(env.Root() + QStringLiteral("/etc/Brindlewax/HKLM.ini/x.ini"), QStringLiteral("/a"),
                                   QStringLiteral("1"), &error));
    EXPECT_FALSE(error.isEmpty());
    qputenv("XDG_CONFIG_DIRS", machine);
}

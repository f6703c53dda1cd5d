/*
 * Checks the "text" command of bwpic, which prints the text a language file holds for a four-digit
 * hexadecimal tag. It also checks how the tool treats bad arguments: usage errors exit with 2, a
 * language with no file exits with 1, and text and help exit with 0.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace bw::test;

TEST(BwpicText, PrintsTheTextOfATag) {
    struct Case {
        QStringList args;
        const char* out;
    };
    // The --hotkeys option keeps the ampersand and --double-ampersands doubles it. An extra
    // argument is put into the French text, and a tag with no text prints itself followed by "?"
    // but still exits with 0.
    const Case cases[] = {
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("0102")}, "Open picture\n"},
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("0102"), QStringLiteral("--hotkeys")},
         "&Open picture\n"},
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("0102"),
          QStringLiteral("--double-ampersands")},
         "&&Open picture\n"},
        {{QStringLiteral("text"), QStringLiteral("French"), QStringLiteral("0210"), QStringLiteral("45")},
         "45° à gauche\n"},
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("7ABC")}, "7ABC?\n"},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic(c.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(BwpicText, BadArgumentsAreUsageErrorsAndAMissingLanguageAFailure) {
    struct Case {
        QStringList args;
        int code;
    };
    // "01G2" is not hexadecimal, and "8000" is rejected although "7ABC" is accepted. Both are
    // usage errors, as are an unknown command and too few arguments.
    const Case cases[] = {
        {{}, 2},
        {{QStringLiteral("text")}, 2},
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("01G2")}, 2},
        {{QStringLiteral("text"), QStringLiteral("English"), QStringLiteral("8000")}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("text"), QStringLiteral("Klingon"), QStringLiteral("0102")}, 1},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunBwpic(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        // With no arguments, standard output may hold the usage text, so only that case may write
        // there.
        EXPECT_TRUE(r.out.isEmpty() || c.args.isEmpty());
        if (c.code != 0 && !c.args.isEmpty()) {
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("bwpic: ")));
        }
    }
    const CommandResult help = RunBwpic({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    // Help goes to standard output with exit code 0 and shows the text command's usage.
    EXPECT_TRUE(help.out.contains(QStringLiteral("bwpic text LANGUAGE TAG")));
}

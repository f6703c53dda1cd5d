// The dialogs know the window that opened them only through their small host interfaces: no
// dialog includes the main window's headers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

TEST(DialogOwners, NoDialogIncludesTheMainWindow) {
    const QDir dialogs(QStringLiteral(BW_SOURCE_FOLDER "/src/ui/dialogs"));
    const QStringList files = dialogs.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const QRegularExpression mainInclude(QStringLiteral("#\\s*include\\s*\"ui/main/"));
    for (const QString& name : files) {
        QFile file(dialogs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains(mainInclude)) << name.toStdString();
    }
}

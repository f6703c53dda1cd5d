// File > Recent: the list's order and limit, files that went, and its place in the configuration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/settings/RecentFiles.h"
#include "model/settings/Settings.h"

using namespace bw;

namespace {

QString Touch(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

}  // namespace

TEST(RecentFiles, NewestFirstEachFileOnceAtMostEight) {
    QTemporaryDir dir;
    QStringList recent;
    for (int i = 1; i <= 10; ++i) AddRecentFile(recent, Touch(dir, QStringLiteral("p%1.png").arg(i)));
    ASSERT_EQ(recent.size(), MaxRecentFiles);
    EXPECT_EQ(recent.front(), dir.filePath(QStringLiteral("p10.png")));
    EXPECT_EQ(recent.back(), dir.filePath(QStringLiteral("p3.png")));
    // The same file, named another way, moves to the front instead of appearing twice.
    AddRecentFile(recent, dir.path() + QStringLiteral("/sub/../p5.png"));
    ASSERT_EQ(recent.size(), MaxRecentFiles);
    EXPECT_EQ(recent.front(), dir.filePath(QStringLiteral("p5.png")));
    EXPECT_EQ(recent.count(dir.filePath(QStringLiteral("p5.png"))), 1);
    EXPECT_EQ(recent[1], dir.filePath(QStringLiteral("p10.png")));
    // A relative name is kept as the whole path.
    QDir::setCurrent(dir.path());
    AddRecentFile(recent, QStringLiteral("p9.png"));
    EXPECT_EQ(recent.front(), dir.filePath(QStringLiteral("p9.png")));
}

TEST(RecentFiles, FilesThatWentAreDropped) {
    QTemporaryDir dir;
    QStringList recent;
    for (const char* name : {"a.bwp", "b.jpg", "c.bwp"}) AddRecentFile(recent, Touch(dir, QLatin1String(name)));
    QDir().mkpath(dir.filePath(QStringLiteral("folder.bwp")));
    recent.insert(1, dir.filePath(QStringLiteral("folder.bwp")));  // a folder is no file to open
    recent.append(QString());
    QFile::remove(dir.filePath(QStringLiteral("b.jpg")));
    EXPECT_TRUE(DropMissingRecentFiles(recent));
    EXPECT_EQ(recent, (QStringList{dir.filePath(QStringLiteral("c.bwp")), dir.filePath(QStringLiteral("a.bwp"))}));
    EXPECT_FALSE(DropMissingRecentFiles(recent));
}

TEST(RecentFiles, ProjectsAreToldByTheirName) {
    EXPECT_TRUE(IsProjectFileName(QStringLiteral("/a/rose.bwp")));
    EXPECT_TRUE(IsProjectFileName(QStringLiteral("/a/ROSE.BWP")));
    EXPECT_FALSE(IsProjectFileName(QStringLiteral("/a.bwp/rose.png")));
    EXPECT_FALSE(IsProjectFileName(QStringLiteral("/a/rose.bwp.jpg")));
}

TEST(RecentFiles, KeptInTheConfigurationInOrder) {
    Settings s;
    s.recentFiles = {QStringLiteral("/home/ann/rose.bwp"), QStringLiteral("/home/ann/My \"photos\" 100%/b.jpg"),
                     QStringLiteral(u"/home/\u0430\u043d\u043d\u0430/caf\u00e9.png")};
    const QByteArray file = FormatConfiguration(s, false, QRect(0, 0, 9480, 6390));
    EXPECT_TRUE(file.contains("Recent1=\"file:///home/ann/rose.bwp\"\r\n")) << file.toStdString();
    Settings read;
    ParseConfiguration(file, read, ScreenGeometry{});
    // Every character of a name comes back, whatever the single-byte file can hold.
    EXPECT_EQ(read.recentFiles, s.recentFiles);
    // The numbers give the order, whatever the order of the lines; numbers beyond 8 are no entry.
    Settings shuffled;
    ParseConfiguration("Recent2=\"file:///b\"\r\nRecent1=\"file:///a\"\r\nRecent9=\"file:///z\"\r\n", shuffled,
                       ScreenGeometry{});
    EXPECT_EQ(shuffled.recentFiles, (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
}

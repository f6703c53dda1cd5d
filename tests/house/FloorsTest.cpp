// The house rule: a file includes only from its own floor or the floors under it, and nothing
// under the windows includes a widget header. Floors by folder: src/base 1, src/image 2,
// src/model 3, src/ui and src/bwpic 4 (bwpic never includes a window); the image converter in
// pictout/ stands on floor 2. The tests of floors 1-3 follow the floors they test.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

#include "support/TestSupport.h"

namespace bw::test {
namespace {

// The headers of a Qt module, from its include folder among the given folders.
std::set<QString> ModuleHeaders(const QString& folders, const QString& module) {
    std::set<QString> names;
    for (const QString& dir : folders.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!dir.endsWith(QLatin1Char('/') + module)) continue;
        for (const QString& f : QDir(dir).entryList(QDir::Files)) {
            names.insert(f);
            names.insert(module + QLatin1Char('/') + f);
        }
    }
    return names;
}

struct Floor {
    const char* folder;    // under the source folder
    QStringList allowed;   // folders a quoted include may start with
    bool qt = true;        // may include Qt at all
    bool gui = true;       // may include Qt Gui
    bool widgets = false;  // may include Qt Widgets
};

const std::vector<Floor>& Floors() {
    static const std::vector<Floor> floors = {
        {"src/base", {QStringLiteral("base/")}, true, false, false},
        {"src/image", {QStringLiteral("image/")}, false, false, false},
        {"src/model", {QStringLiteral("base/"), QStringLiteral("image/"), QStringLiteral("model/")}, true, true, false},
        {"src/ui",
         {QStringLiteral("base/"), QStringLiteral("image/"), QStringLiteral("model/"), QStringLiteral("ui/")},
         true,
         true,
         true},
        {"src/bwpic",
         {QStringLiteral("base/"), QStringLiteral("image/"), QStringLiteral("model/"), QStringLiteral("bwpic/"),
          QStringLiteral("pictout/")},
         true,
         true,
         false},
        {"pictout", {QStringLiteral("image/"), QStringLiteral("pictout/")}, false, false, false},
        {"companion",
         {QStringLiteral("base/"), QStringLiteral("image/"), QStringLiteral("model/"), QStringLiteral("companion/")},
         true,
         true,
         true},
        {"tests/base", {QStringLiteral("base/"), QStringLiteral("support/")}, true, true, false},
        {"tests/image", {QStringLiteral("image/"), QStringLiteral("support/")}, true, true, false},
        {"tests/model",
         {QStringLiteral("base/"), QStringLiteral("image/"), QStringLiteral("model/"), QStringLiteral("support/")},
         true,
         true,
         false},
    };
    return floors;
}

TEST(Floors, EveryIncludeComesFromTheSameFloorOrBelow) {
    const QString source = QStringLiteral(BW_SOURCE_FOLDER);
    const std::set<QString> widgets = ModuleHeaders(QStringLiteral(BW_QT_INCLUDE_DIRS), QStringLiteral("QtWidgets"));
    const std::set<QString> gui = ModuleHeaders(QStringLiteral(BW_QT_INCLUDE_DIRS), QStringLiteral("QtGui"));
    ASSERT_TRUE(widgets.count(QStringLiteral("QWidget"))) << "the Qt Widgets headers were not found";
    ASSERT_TRUE(gui.count(QStringLiteral("QImage"))) << "the Qt Gui headers were not found";

    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    int files = 0;
    QStringList wrong;
    for (const Floor& floor : Floors()) {
        QDirIterator it(source + QLatin1Char('/') + QLatin1String(floor.folder),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            const QString text = QString::fromUtf8(f.readAll());
            const QString where = path.mid(source.size() + 1);
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const QString name = match.captured(2);
                if (match.captured(1) == QLatin1String("\"")) {
                    // A quoted name without a folder is a file of the same folder.
                    if (!name.contains(QLatin1Char('/'))) continue;
                    bool ok = false;
                    for (const QString& a : floor.allowed) ok = ok || name.startsWith(a);
                    if (!ok)
                        wrong << where + QStringLiteral(" includes \"") + name + QStringLiteral("\", a floor above it");
                    continue;
                }
                const bool isQt = name.startsWith(QLatin1Char('Q'));
                if (widgets.count(name) && !floor.widgets)
                    wrong << where + QStringLiteral(" includes the widget header <") + name + QLatin1Char('>');
                else if (gui.count(name) && !floor.gui)
                    wrong << where + QStringLiteral(" includes the Qt Gui header <") + name + QLatin1Char('>');
                else if (isQt && !floor.qt)
                    wrong << where + QStringLiteral(" includes the Qt header <") + name + QLatin1Char('>');
            }
        }
    }
    EXPECT_GT(files, 50);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace bw::test

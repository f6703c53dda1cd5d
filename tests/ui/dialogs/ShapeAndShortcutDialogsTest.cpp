// The shape dialog (listing by language, preview, mirrors, delete with its question, bad files)
// and the mouse shortcut dialog (its lists and the table they write).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "model/extras/Shortcuts.h"
#include "model/text/Messages.h"
#include "support/TestSupport.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/SelShape.h"
#include "ui/dialogs/ShCuts.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds two shape folders, the program's and the user's, filled with small text shape files, and
// keeps the `shape` and `chosen` values the dialog writes back. `chosen` starts at -1. The tests
// read it as a 1-based index into `Entries()`, and as 0 after Cancel or after the last shape is
// deleted.
struct ShapeFolder {
    WindowEnvironment env;
    QWidget owner;
    QString folder = env.Root() + QStringLiteral("/Shapes");      // the program's
    QString mine = env.Root() + QStringLiteral("/data/Shapes");  // the user's
    LoadedShape shape;
    int chosen = -1;
    ShapeFolder() {
        // Loading the English catalog decides which name each file shows, so the sorted order the
        // tests expect depends on it.
        env.state.catalog.LoadFile(env.program + QStringLiteral("/Languages/English.lng"));
        QDir().mkpath(folder);
        QDir().mkpath(mine);
        // Only `_b` has both an English and a French name. `_a` has only English, so under French
        // it is listed by its file name in brackets.
        WriteFile(folder + QStringLiteral("/_b.txt"),
                  "2\r\nen:Bee\r\nfr:Abeille\r\nPOLAR\r\n3\r\n.5<0\r\n.5<120\r\n.5<240\r\n");
        WriteFile(folder + QStringLiteral("/_a.txt"), "1\r\nen:Zed\r\nRELATIVE\r\n2\r\n0;0\r\n.5;.5\r\n");
        // This file states a count of 9 but lists one point line. It is the row the tests expect
        // to fail to load.
        WriteFile(folder + QStringLiteral("/_c.txt"), "1\r\nen:Broken\r\nPOLAR\r\n9\r\n.5<0\r\n");
        // With only a German name, this file shows in English as "(_d.txt)", and that bracketed
        // name sorts ahead of Bee, Broken and Zed.
        WriteFile(folder + QStringLiteral("/_d.txt"), "1\r\nde:Ohne\r\nPOLAR\r\n2\r\n.5<0\r\n.5<90\r\n");
        // The user's folder holds just this shape. It is listed only after the second source in
        // `cWht` is chosen.
        WriteFile(mine + QStringLiteral("/@001.txt"), "1\r\nen:Mine\r\nPOLAR\r\n2\r\n.5<0\r\n.5<90\r\n");
    }
    // Returns the list texts in their shown order, so the tests compare both the names and the
    // sorting.
    QStringList Rows(const SelShape& d) const {
        QStringList rows;
        for (int i = 0; i < d.cShp->count(); ++i) rows << d.cShp->item(i)->text();
        return rows;
    }
};

}  // namespace

TEST(SelShape, ListsTheProgramsShapesSortedWithThePreviewOfTheFirst) {
    ShapeFolder s;
    // Building the dialog already loads and previews the first row, so `chosen` is set before any
    // click.
    SelShape d(s.env.ctx, &s.owner, s.folder, s.mine, s.shape, s.chosen);
    EXPECT_EQ(s.Rows(d), (QStringList{QStringLiteral("(_d.txt)"), QStringLiteral("Bee"), QStringLiteral("Broken"),
                                      QStringLiteral("Zed")}));
    // The first row is loaded and previewed: the file without an English name.
    EXPECT_EQ(d.Entries()[std::size_t(s.chosen - 1)].fileName, QStringLiteral("_d.txt"));
    // -1 marks a preview that loaded. The Broken row below reports 4 instead.
    EXPECT_EQ(d.PreviewFailure(), -1);
    EXPECT_TRUE(d.cBtn[1]->isEnabled());
    EXPECT_FALSE(d.cBtn[4]->isEnabled()) << "the program's shapes cannot be deleted";

    // A shape that cannot be read shows the failure and cannot be selected.
    d.cShp->setCurrentRow(2);
    EXPECT_EQ(d.PreviewFailure(), 4);
    EXPECT_FALSE(d.cBtn[1]->isEnabled());
    EXPECT_TRUE(s.shape.points.empty());

    d.cShp->setCurrentRow(1);  // Bee
    ASSERT_EQ(s.shape.points.size(), 3u);
    // The tests keep the second Bee point's `s2` to check that each Mirror Y click negates it and
    // a second click restores it.
    const float y = s.shape.points[1].s2;
    d.cBtn[3]->click();  // Mirror Y
    EXPECT_EQ(s.shape.my, -1);
    EXPECT_FLOAT_EQ(s.shape.points[1].s2, -y);
    d.cBtn[3]->click();
    EXPECT_FLOAT_EQ(s.shape.points[1].s2, y);
    d.cBtn[2]->click();  // Mirror X
    EXPECT_EQ(s.shape.mx, -1);
    // Select closes the dialog with result 1. The mirror factors chosen before it stay in `shape`.
    d.cBtn[1]->click();  // Select
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.Entries()[std::size_t(s.chosen - 1)].fileName, QStringLiteral("_b.txt"));
    EXPECT_EQ(s.shape.mx, -1) << "the mirror factors go with the selection";
    EXPECT_TRUE(s.env.state.skipNextActivation);
}

TEST(SelShape, CancelChoosesNothingAndTheFrenchNamesFollowTheLanguage) {
    ShapeFolder s;
    // The French catalog is loaded over the English one before the dialog is built, so the listing
    // follows it.
    s.env.state.catalog.LoadFile(s.env.program + QStringLiteral("/Languages/French.lng"));
    SelShape d(s.env.ctx, &s.owner, s.folder, s.mine, s.shape, s.chosen);
    EXPECT_TRUE(s.Rows(d).contains(QStringLiteral("Abeille")));
    EXPECT_TRUE(s.Rows(d).contains(QStringLiteral("(_a.txt)")));
    // The first button cancels and leaves `chosen` at 0.
    d.cBtn[0]->click();
    EXPECT_EQ(s.chosen, 0);
}

TEST(SelShape, DeletingTheUsersLastShapeAsksFirstAndLeavesAnEmptyList) {
    ShapeFolder s;
    SelShape d(s.env.ctx, &s.owner, s.folder, s.mine, s.shape, s.chosen);
    d.cWht->setCurrentIndex(1);
    // `setCurrentIndex` alone does not emit `activated`, so the test emits it to switch the list
    // to the user's folder.
    emit d.cWht->activated(1);
    ASSERT_EQ(s.Rows(d), QStringList{QStringLiteral("Mine")});
    EXPECT_TRUE(d.cBtn[4]->isEnabled());
    // The prompter takes one answer per question: 1 answers No and keeps the file, 0 answers Yes.
    s.env.prompter.answers = {1};  // No
    d.cBtn[4]->click();
    ASSERT_EQ(s.env.prompter.asked.size(), 1u);
    EXPECT_EQ(s.env.prompter.asked[0].id, AskReplaceShape);
    EXPECT_TRUE(s.env.prompter.asked[0].question);
    EXPECT_TRUE(s.env.prompter.asked[0].text.contains(QStringLiteral("Mine")));
    EXPECT_TRUE(QFile::exists(s.mine + QStringLiteral("/@001.txt")));
    s.env.prompter.answers = {0};  // Yes
    d.cBtn[4]->click();
    EXPECT_FALSE(QFile::exists(s.mine + QStringLiteral("/@001.txt")));
    // Deleting the only row leaves an empty list. Every action button is disabled, the preview
    // legend is hidden and nothing is chosen.
    EXPECT_EQ(d.cShp->count(), 0);
    for (int i : {1, 2, 3, 4}) EXPECT_FALSE(d.cBtn[i]->isEnabled()) << i;
    EXPECT_FALSE(d.cLgd[1]->isVisibleTo(&d));
    EXPECT_EQ(s.chosen, 0);
}

TEST(ShCuts, EachListShowsItsSlotAndAChoiceWritesTheTable) {
    WindowEnvironment env;
    env.state.catalog.LoadFile(env.program + QStringLiteral("/Languages/English.lng"));
    // Six slots. Code 5 is not in the lists, so its slot shows row 0 but keeps the value 5 in
    // settings.
    env.state.settings.shortcuts = {5, 0, 72, 71, 21, 0};
    QWidget owner;
    ShCuts d(env.ctx, &owner);
    // Every slot's combo box offers the same 21 entries. `ShortcutRow` maps a command code to its
    // row.
    for (QComboBox* list : d.cLst) EXPECT_EQ(list->count(), 21);
    EXPECT_EQ(d.cLst[0]->currentIndex(), 0) << "a code the lists lack shows no command";
    EXPECT_EQ(d.cLst[2]->currentIndex(), ShortcutRow(72));
    EXPECT_EQ(d.cLst[3]->currentIndex(), ShortcutRow(71));
    EXPECT_EQ(d.cLst[4]->currentIndex(), ShortcutRow(21));
    EXPECT_EQ(env.state.settings.shortcuts[0], 5) << "the slot keeps its value until the user picks";
    EXPECT_EQ(d.eLgd[3]->text(), QStringLiteral("Ctrl + right click"));
    d.cLst[0]->setCurrentIndex(ShortcutRow(13));
    // The choice reaches `settings.shortcuts` as soon as `activated` fires, before the dialog is
    // closed.
    emit d.cLst[0]->activated(ShortcutRow(13));
    EXPECT_EQ(env.state.settings.shortcuts[0], 13);
    // The same command may go to several slots.
    d.cLst[1]->setCurrentIndex(ShortcutRow(13));
    emit d.cLst[1]->activated(ShortcutRow(13));
    EXPECT_EQ(env.state.settings.shortcuts[1], 13);
    // Closing returns 0. The table was already written by the choices above.
    d.cBtn->click();
    EXPECT_EQ(d.result(), 0);
}

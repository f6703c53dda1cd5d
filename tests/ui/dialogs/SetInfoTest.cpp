// Edit information from the Tools menu: the fields, the defaults and their locks, trimming and
// the default title, the saved flag, and the texts in the pattern file and the project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "model/pattern/PatternFile.h"
#include "model/work/Operations.h"
#include "support/Pictures.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/SetInfo.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"

namespace bw::test {
namespace {

// Keys as the user types them.
void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
void Type(QWidget* target, const QString& text) {
    for (QChar c : text) Key(target, c.toUpper().unicode(), QString(c));
}

struct InfoWindow {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    std::function<void(SetInfo&)> drive;

    InfoWindow() {
        env.services.showModal = [this](QDialog& d) {
            auto* info = dynamic_cast<SetInfo*>(&d);
            EXPECT_NE(info, nullptr) << d.objectName().toStdString();
            if (!info) return 0;
            info->show();
            // Focus moves between the fields only in the active window.
            QApplication::setActiveWindow(info);
            drive(*info);
            return d.result();
        };
        Work& work = env.state.work;
        TakeNewPicture(work, Bands(12, 8, 3), PictureSource::File);
        EXPECT_EQ(CountForConversion(work), Convertible::Yes);
        work.pattern.PaletteCode = QStringLiteral("DMC");
        ColourLookup lookup;
        ConvertColours(work.pattern, Dmc(), lookup);
        EXPECT_TRUE(ConvertToThreads(work, main->Frame().Env(), lookup).Ok());
        work.saved = true;
    }
    void Edit(std::function<void(SetInfo&)> d) {
        drive = std::move(d);
        Choose(*main, ToolsOp::EditInformation);
    }
};

TEST(SetInfo, DefaultsLockTheirFieldsAndBecomeTheDefaultWhenClicked) {
    InfoWindow w;
    AppState& s = w.env.state;
    s.work.info = {QStringLiteral("Rose"), QStringLiteral("A. Smith"), {}, {}, {}};
    s.settings.defaultInfo = {QStringLiteral("A. Smith"), {}, {}};
    w.Edit([&](SetInfo& d) {
        EXPECT_EQ(d.cTxt[0]->text(), QStringLiteral("Rose"));
        EXPECT_TRUE(d.cOpt[1]->isChecked());
        EXPECT_FALSE(d.cTxt[1]->isEnabled());
        EXPECT_FALSE(d.cLgd[1]->isEnabled());  // grey
        EXPECT_FALSE(d.cOpt[2]->isChecked());  // an empty default ticks nothing
        EXPECT_TRUE(d.cTxt[2]->isEnabled());
        // Unticking unlocks at once; the field's text stays the default.
        d.cOpt[1]->click();
        EXPECT_TRUE(d.cTxt[1]->isEnabled());
        EXPECT_TRUE(d.cLgd[1]->isEnabled());
        EXPECT_TRUE(s.work.saved);  // clicking a box is not typing
        // A new author ticked becomes the default.
        d.cTxt[1]->setFocus();
        d.cTxt[1]->selectAll();
        Type(d.cTxt[1], QStringLiteral("  B. Jones "));
        EXPECT_FALSE(s.work.saved);
        d.cOpt[1]->click();
        EXPECT_EQ(s.settings.defaultInfo[0], QStringLiteral("B. Jones"));
        d.cBtn->click();
    });
    EXPECT_EQ(s.work.info.Author, QStringLiteral("B. Jones"));
    // The next pattern built from a new picture takes it.
    Work& work = s.work;
    TakeNewPicture(work, Bands(10, 10, 2), PictureSource::File);
    work.info.Clear();
    work.infoDefaults = true;
    ASSERT_EQ(CountForConversion(work), Convertible::Yes);
    ColourLookup lookup;
    ConvertColours(work.pattern, Dmc(), lookup);
    ASSERT_TRUE(ConvertToThreads(work, w.main->Frame().Env(), lookup).Ok());
    EXPECT_EQ(work.info.Author, QStringLiteral("B. Jones"));
}

TEST(SetInfo, TheTitleIsNeverEmptyAndTheTextsAreKeptTrimmed) {
    InfoWindow w;
    AppState& s = w.env.state;
    const QString defaultTitle = s.catalog.LookupText(0x2F01);
    s.work.info = {QStringLiteral("Rose"), {}, {}, {}, {}};
    w.Edit([&](SetInfo& d) {
        // Clearing the title and leaving the field puts the default title back at once.
        d.cTxt[0]->setFocus();
        d.cTxt[0]->selectAll();
        Key(d.cTxt[0], Qt::Key_Delete);
        EXPECT_FALSE(s.work.saved);
        d.cTxt[2]->setFocus();
        EXPECT_EQ(d.cTxt[0]->text(), defaultTitle);
        Type(d.cTxt[2], QStringLiteral("  (c) 2026  "));
        d.cTxt[3]->setText(QString(300, QLatin1Char('w')));  // the field holds 255
        d.cNotes->setPlainText(QStringLiteral("\n  line one\nline two  \n"));
        d.cBtn->click();
    });
    EXPECT_EQ(s.work.info, (PatternInfo{defaultTitle,
                                        {},
                                        QStringLiteral("(c) 2026"),
                                        QString(255, QLatin1Char('w')),
                                        QStringLiteral("line one\nline two")}));
    // Escape throws away what was typed, the defaults ticked meanwhile and the unsaved mark.
    s.work.info.Title = QStringLiteral("Rose");
    s.work.saved = true;
    const auto defaults = s.settings.defaultInfo;
    w.Edit([&](SetInfo& d) {
        d.cTxt[0]->setFocus();
        d.cTxt[0]->selectAll();
        Type(d.cTxt[0], QStringLiteral("Tulip"));
        Type(d.cTxt[1], QStringLiteral("A. Smith"));
        d.cOpt[1]->click();
        EXPECT_FALSE(s.work.saved);
        Key(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(s.work.info.Title, QStringLiteral("Rose"));
    EXPECT_TRUE(s.work.info.Author.isEmpty());
    EXPECT_EQ(s.settings.defaultInfo, defaults);
    EXPECT_TRUE(s.work.saved);
    // Clearing it and pressing the button at once stores the default title too.
    w.Edit([&](SetInfo& d) {
        d.cTxt[0]->setText(QStringLiteral("   "));
        d.cBtn->click();
    });
    EXPECT_EQ(s.work.info.Title, defaultTitle);
}

TEST(SetInfo, WhatIsTypedReachesThePatternFileAndTheProject) {
    InfoWindow w;
    AppState& s = w.env.state;
    w.Edit([&](SetInfo& d) {
        d.cTxt[0]->setText(QStringLiteral("Bands"));
        d.cTxt[1]->setText(QStringLiteral(u"Zo\u00eb \u0141ukasz"));
        d.cNotes->setPlainText(QStringLiteral("first\nsecond"));
        d.cBtn->click();
    });
    const WorkEnv env = w.main->Frame().Env();
    const QString uxs = w.env.Root() + QStringLiteral("/bands.uxs");
    ASSERT_TRUE(WritePattern(s.work, env, uxs).Ok());
    PatternFileContents f;
    ASSERT_TRUE(ParsePatternFile(ReadFile(uxs), f));
    EXPECT_EQ(f.texts[2], QStringLiteral("Bands"));
    EXPECT_EQ(f.texts[0], QStringLiteral(u"Zo\u00eb ?ukasz"));
    EXPECT_TRUE(f.texts[5].endsWith(QStringLiteral("first\r\nsecond")));

    const QString bwp = w.env.Root() + QStringLiteral("/bands.bwp");
    ASSERT_TRUE(SaveProject(s.work, env, {}, bwp).Ok());
    const PatternInfo saved = s.work.info;
    s.work.info.Clear();
    const ProjectOpened opened = OpenProject(s.work, env, bwp, ProjectNaming::Keep);
    ASSERT_TRUE(opened.op.Ok()) << opened.op.error.toStdString();
    EXPECT_EQ(s.work.info, saved);
}

}  // namespace
}  // namespace bw::test

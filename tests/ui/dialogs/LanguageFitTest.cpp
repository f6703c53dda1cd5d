// Every window in every language: each caption, label and box text fits the control that
// shows it, so no language loses the end of a text. With BW_SHOTS set to a folder, each window
// is also saved there as <language>-<window>.png to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "model/extras/Shapes.h"
#include "model/text/Messages.h"
#include "model/text/TextCatalog.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/dialogs/SelPat.h"
#include "ui/dialogs/SelShape.h"
#include "ui/dialogs/SelTexture.h"
#include "ui/dialogs/SelThread.h"
#include "ui/dialogs/SetInfo.h"
#include "ui/dialogs/ShCuts.h"
#include "ui/dialogs/Warn.h"
#include "ui/editor/Editor.h"
#include "ui/extras/Info.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

using namespace bw;
using namespace bw::test;

namespace {

// The text as shown: "&&" is an ampersand, a single "&" marks the access key.
QString Shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Each visible text control of `window` whose text does not fit, with what it needs.
QStringList TextsThatDoNotFit(QWidget& window) {
    QStringList out;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
        const QRect room = label->contentsRect();
        const QString text = label->buddy() ? Shown(label->text()) : label->text();
        if (label->wordWrap()) {
            if (label->heightForWidth(room.width()) > room.height())
                out << QStringLiteral("%1 \"%2\": %3 px high in %4")
                           .arg(label->objectName(), text)
                           .arg(label->heightForWidth(room.width()))
                           .arg(room.height());
            continue;
        }
        const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, text);
        if (need.width() > room.width() || need.height() > room.height() + 2)
            out << QStringLiteral("%1 \"%2\": %3 x %4 px in %5 x %6")
                       .arg(label->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QString text = Shown(button->text());
        // Check boxes hold their box beside the text; a push button's frame takes two pixels a side.
        const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const int need = boxed ? button->sizeHint().width() : button->fontMetrics().horizontalAdvance(text) + 4;
        if (need > button->width())
            out << QStringLiteral("%1 \"%2\": %3 px in %4")
                       .arg(button->objectName(), text)
                       .arg(need)
                       .arg(button->width());
    }
    // A drop-down list shows its chosen item, beside the arrow (about a line's height wide).
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(&window) || box->currentText().isEmpty()) continue;
        const int need = box->fontMetrics().horizontalAdvance(box->currentText()) + box->height() + 8;
        if (need > box->width())
            out << QStringLiteral("%1 \"%2\": %3 px in %4")
                       .arg(box->objectName(), box->currentText())
                       .arg(need)
                       .arg(box->width());
    }
    return out;
}

struct LanguageWindows {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    QString language;
    std::map<std::string, QStringList> misfits;  // window -> what does not fit

    explicit LanguageWindows(const char* name) : language(QLatin1String(name)) {
        // Shown first: the start-up panel is redrawn in the new language only when it shows.
        main->show();
        QApplication::processEvents();
        const QList<QAction*> languages = Menu(*main, "m_Lang")->actions();
        for (int i = 0; i < languages.size(); ++i)
            if (languages[i]->text() == language) Choose(*main, QStringLiteral("m_Lang(%1)").arg(i));
        EXPECT_EQ(env.state.settings.language, language);
        ShowTwoThreadPattern(env, *main);
    }

    // Shows the window, notes what does not fit and saves its picture when asked to.
    void Look(QWidget& window, const char* name) {
        window.show();
        QApplication::processEvents();
        const QStringList bad = TextsThatDoNotFit(window);
        if (!bad.isEmpty()) misfits[name] = bad;
        const QString shots = qEnvironmentVariable("BW_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(shots + QStringLiteral("/%1-%2.png").arg(language, QLatin1String(name)));
        }
        if (&window != main.get()) window.hide();
    }
};

}  // namespace

TEST(LanguageFit, EveryWindowsTextsFitInEveryLanguage) {
    std::map<std::string, std::map<std::string, QStringList>> all;
    for (const char* language : {"English", "French", "German", "Italian", "Spanish"}) {
        LanguageWindows w(language);
        AppContext& ctx = w.env.ctx;
        QWidget* owner = w.main.get();
        w.Look(*w.main, "Main");
        {
            PtnSize d(ctx, owner, 400, 300);
            w.Look(d, "PtnSize");
        }
        {
            PtnColors d(ctx, owner, 100);
            w.Look(d, "PtnColors");
        }
        {
            PtnConv d(ctx, w.main->View());
            w.Look(d, "PtnConv");
        }
        {
            SelThread d(ctx, owner, 2);
            w.Look(d, "SelThread");
        }
        {
            SelPat d(ctx, owner, w.env.state.work.model, 1);
            w.Look(d, "SelPat");
        }
        {
            LoadedShape shape;
            int chosen = 0;
            SelShape d(ctx, owner, w.env.program + QStringLiteral("/Shapes"), w.env.Root(), shape, chosen);
            w.Look(d, "SelShape");
        }
        {
            SelTexture d(ctx, owner, 0x2030C0);
            w.Look(d, "SelTexture");
        }
        {
            SetInfo d(ctx, owner);
            w.Look(d, "SetInfo");
        }
        {
            ShCuts d(ctx, owner);
            w.Look(d, "ShCuts");
        }
        {
            Info d(ctx, owner, [] {});
            w.Look(d, "Info");
        }
        {
            Editor d(ctx, owner, 0, [](SwatchList*) {});
            w.Look(d, "Editor");
        }
        // The longest messages and questions.
        const TextCatalog& texts = w.env.state.catalog;
        const std::pair<const char*, WarnText> messages[] = {
            {"Message3", ComposeMessage(texts, MsgColoursReduced, QStringLiteral("12.5"), QStringLiteral("30"))},
            {"Message4", ComposeMessage(texts, MsgCompanionMissing)},
            {"Message17", ComposeMessage(texts, MsgPaletteUnusable, QStringLiteral("DMC Stranded Cotton"))},
            {"Message42", ComposeMessage(texts, MsgEditorUndoLost, QStringLiteral("disk full"))},
            {"Message93", ComposeMessage(texts, MsgGreeting)},
            {"Question0", ComposeQuestion(texts, AskSaveWork)},
            {"Question3", ComposeQuestion(texts, AskOneStep)}};
        for (const auto& [name, text] : messages) {
            Warn d(ctx, owner, text);
            w.Look(d, name);
        }
        // The selection and rotation panels over the main window.
        for (const char* tool : {"m_ToolsOpRB(1)", "m_ToolsOpRB(2)", "m_ToolsOpRB(3)", "m_ToolsRot(15)"}) {
            Choose(*w.main, QLatin1String(tool));
            w.Look(*w.main, tool);
        }
        if (!w.misfits.empty()) all[language] = w.misfits;
    }
    for (const auto& [language, windows] : all)
        for (const auto& [window, bad] : windows)
            ADD_FAILURE() << language << ", " << window << ":\n  " << bad.join(QStringLiteral("\n  ")).toStdString();
}

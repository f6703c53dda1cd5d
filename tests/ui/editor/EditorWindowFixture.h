// The main window with a converted pattern and the pattern editor opened from the Tools menu,
// as the editor's window tests drive it: modal dialogs are handed in turn to the queued drivers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "model/editor/CellStrip.h"
#include "model/work/Operations.h"
#include "support/TestSupport.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/editor/Editor.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/Main.h"
#include "ui/main/MainView.h"

namespace bw::test {

struct EditorWindow {
    WindowEnvironment env;
    std::unique_ptr<Main> main = env.StartMain();
    std::deque<std::function<void(QDialog&)>> modal;  // the dialogs to come, each driven in turn
    std::vector<QString> shown;                       // the dialogs shown, by name

    EditorWindow() {
        env.services.showModal = [this](QDialog& d) {
            shown.push_back(d.objectName());
            EXPECT_FALSE(modal.empty()) << "unexpected dialog " << d.objectName().toStdString();
            if (modal.empty()) return 0;
            auto drive = std::move(modal.front());
            modal.pop_front();
            drive(d);
            return d.result();
        };
    }
    Work& work() { return env.state.work; }

    // A converted pattern of `picture`, as Convert to pattern leaves it.
    void Convert(const PixelBuffer& picture) {
        TakeNewPicture(work(), picture, PictureSource::File);
        ASSERT_EQ(CountForConversion(work()), Convertible::Yes);
        work().pattern.PaletteCode = QStringLiteral("DMC");
        work().pattern.PaletteName = QStringLiteral("DMC Stranded Cotton");
        ColourLookup lookup;
        ConvertColours(work().pattern, Dmc(), lookup);
        ASSERT_TRUE(ConvertToThreads(work(), main->Frame().Env(), lookup).Ok());
        main->View().ShowThreadList();
        main->View().RedrawView();
        work().saved = true;
    }
    // Edit pattern, with `drive` working in the open editor.
    void Edit(std::function<void(Editor&)> drive) {
        modal.push_front([drive](QDialog& d) {
            auto* editor = dynamic_cast<Editor*>(&d);
            ASSERT_NE(editor, nullptr);
            editor->show();
            drive(*editor);
            editor->hide();
        });
        Choose(*main, ToolsOp::EditPattern);
    }
    // The ids of the questions asked so far.
    std::vector<int> Asked() const {
        std::vector<int> ids;
        for (const auto& a : env.prompter.asked) ids.push_back(a.id);
        return ids;
    }
};

// The point of cell (column, row) in the displayed grid.
inline QPoint At(Editor& e, int column, int row) {
    return CellRect(e.grid->Fit(), column - e.grid->FirstColumn(), row - e.grid->FirstRow()).center();
}
inline void Press(Editor& e, int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint p = At(e, column, row);
    QMouseEvent ev(QEvent::MouseButtonPress, p, e.grid->cPrv1->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(e.grid->cPrv1, &ev);
}
inline int Thread(Work& w, int column, int row) { return w.model.Cell(column, row).b[0]; }

}  // namespace bw::test

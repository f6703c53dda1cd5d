/*
 * Implements the pattern-fill edit mode. Choosing the mode opens a modal dialog for a fill pattern
 * and its two threads. Each press fills the area at the pressed cell through the host's edit
 * session. The choice is kept in the fill settings of the app state and read again at every press.
 */
#include "ui/editor/PatternFillTool.h"

#include <QWidget>

#include "image/FillPatterns.h"
#include "model/work/AppState.h"
#include "ui/common/Services.h"
#include "ui/common/Shell.h"
#include "ui/dialogs/SelPat.h"
#include "ui/main/CommandFrame.h"

namespace bw {
namespace {

class PatternFillTool : public EditTool {
public:
    explicit PatternFillTool(EditorHost& host) : host_(host) {}
    EditMode Mode() const override { return EditMode::PatternFill; }
    EditPointer Pointer() const override { return EditPointer::Fill; }

    // The pattern and its threads are chosen anew, also when an undo brings the mode back.
    void Activate(bool /*replaying*/) override {
        AppContext& ctx = host_.Context();
        {
            // The busy scope ends with the dialog, before the window repaints.
            BusyScope busy;
            SelPat dialog(ctx, host_.Window(), host_.Model(), host_.CurrentThread());
            // A showModal service, when set, replaces the dialog's own exec.
            if (ctx.services.showModal) ctx.services.showModal(dialog);
            else dialog.exec();
        }
        host_.Window()->update();
        // Cancelled: the first thread alone.
        if (ctx.state.fill.type == 0) ctx.state.fill.type = SolidFill;
    }

    void Press(int column, int row, Qt::MouseButton /*button*/) override {
        const FillSettings& f = host_.Context().state.fill;
        AreaFillOptions o;
        o.first = f.first;
        o.second = f.second;
        // Type 0 counts as solid here too, so a press never passes an unset pattern on.
        const int type = f.type == 0 ? SolidFill : f.type;
        if (type != SolidFill)
            o.choice = [type, column, row](int x, int y) { return FillPatternFirst(type, x, y, column, row); };
        // The options are captured by value, so later changes to the fill settings do not reach
        // this edit.
        host_.Run([=](EditSession& s) { return s.Fill(column, row, o); }, true);
    }

private:
    EditorHost& host_;
};

}  // namespace

std::unique_ptr<EditTool> MakePatternFillTool(EditorHost& host) { return std::make_unique<PatternFillTool>(host); }

}  // namespace bw

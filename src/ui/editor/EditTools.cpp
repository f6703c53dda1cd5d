// The edit modes Draw, ClearArea, FillArea and PickThread, and the table that makes the tool of
// each mode (PatternFill's is in PatternFillTool.cpp).
#include "model/pattern/PatternModel.h"
#include "ui/editor/EditTool.h"
#include "ui/editor/PatternFillTool.h"

namespace bw {
namespace {

// Draw: the left button sets the CurrentThread, any other button empties the cell.
class DrawTool : public EditTool {
public:
    explicit DrawTool(EditorHost& host) : host_(host) {}
    EditMode Mode() const override { return EditMode::Draw; }
    EditPointer Pointer() const override { return EditPointer::Draw; }
    void Press(int column, int row, Qt::MouseButton button) override {
        const auto t = static_cast<std::uint8_t>(button == Qt::LeftButton ? host_.CurrentThread() : 0);
        // A cell that already holds the thread is left alone: no sound, no entry.
        if (host_.Model().Cell(column, row).b[0] == t) return;
        host_.Run([=](EditSession& s) { return s.Stitch(column, row, t); }, false);
    }

private:
    EditorHost& host_;
};

// ClearArea empties the area under the pointer; FillArea fills it with the CurrentThread.
class SolidFillTool : public EditTool {
public:
    SolidFillTool(EditorHost& host, EditMode mode) : host_(host), mode_(mode) {}
    EditMode Mode() const override { return mode_; }
    EditPointer Pointer() const override { return EditPointer::Fill; }
    void Press(int column, int row, Qt::MouseButton /*button*/) override {
        AreaFillOptions o;
        o.first = mode_ == EditMode::ClearArea ? 0 : host_.CurrentThread();
        host_.Run([=](EditSession& s) { return s.Fill(column, row, o); }, true);
    }

private:
    EditorHost& host_;
    EditMode mode_;
};

// PickThread: the thread under the pointer becomes the CurrentThread.
class PickTool : public EditTool {
public:
    explicit PickTool(EditorHost& host) : host_(host) {}
    EditMode Mode() const override { return EditMode::PickThread; }
    EditPointer Pointer() const override { return EditPointer::Pick; }
    void Press(int column, int row, Qt::MouseButton /*button*/) override {
        const int t = host_.Model().Cell(column, row).b[0];
        if (t == 0 || t == host_.CurrentThread()) return;
        host_.SelectThread(t);
    }

private:
    EditorHost& host_;
};

}  // namespace

std::unique_ptr<EditTool> MakeEditTool(EditMode mode, EditorHost& host) {
    switch (mode) {
        case EditMode::Draw: return std::make_unique<DrawTool>(host);
        case EditMode::ClearArea: return std::make_unique<SolidFillTool>(host, EditMode::ClearArea);
        case EditMode::FillArea: return std::make_unique<SolidFillTool>(host, EditMode::FillArea);
        case EditMode::PatternFill: return MakePatternFillTool(host);
        case EditMode::PickThread: return std::make_unique<PickTool>(host);
    }
    return nullptr;
}

}  // namespace bw

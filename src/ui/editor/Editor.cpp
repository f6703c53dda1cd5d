#include "ui/editor/Editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

#include "model/editor/CellStrip.h"
#include "model/editor/StitchEdits.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/editor/EditorUndo.h"
#include "ui/editor/PaletteBoard.h"
#include "ui/editor/ThreadChoice.h"
#include "ui/main/CommandFrame.h"

namespace bw {
namespace {

constexpr double ButtonWidth = 1455, WideWidth = 2865, ButtonHeight = 330, LegendHeight = 240, ComboHeight = 315;

// The pointer pictures of the modes and their hot spots.
struct PointerFile {
    const char* name;
    int x, y;
};
constexpr PointerFile PointerFiles[3] = {{"_PtrDraw.png", 1, 1}, {"_PtrFill.png", 3, 28}, {"_PtrPick.png", 1, 30}};

QImage LoadFabricTile(const QString& palettes) {
    QImage tile(palettes + QStringLiteral("/_Fabric.bmp"));
    if (tile.isNull()) {
        tile = QImage(100, 99, QImage::Format_RGB32);
        tile.fill(QColor(226, 218, 196));
    }
    return tile.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

Editor::Editor(AppContext& ctx, QWidget* owner, int mainThreadRow, std::function<void(SwatchList*)> swatchSlot)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      swatchSlot_(std::move(swatchSlot)) {
    setModal(true);
    setObjectName(QStringLiteral("Editor"));
    Build();
    AppState& s = ctx_.state;

    // 11. The modes; choosing the first records nothing.
    for (int i = 0; i < EditModes; ++i) {
        cMod->addItem(PlainCaption(s.catalog, static_cast<std::uint16_t>(0x5C21 + i)));
        tools_[std::size_t(i)] = MakeEditTool(static_cast<EditMode>(i), *this);
    }
    connect(cMod, &QComboBox::currentIndexChanged, this, &Editor::OnModeChosen);
    updating_ = true;
    s.muteNextSound = true;
    OnModeChosen(0);

    // 12. The thread selected in the main window.
    connect(board->cPal, &QListWidget::currentRowChanged, this, &Editor::OnThreadChosen);
    if (mainThreadRow >= 0 && mainThreadRow < board->cPal->count()) {
        s.muteNextSound = true;
        board->cPal->setCurrentRow(mainThreadRow);
    }

    // 13. The cells and the centred view.
    BuildCellStrip();
    result_ = EditResult::Unchanged;
    grid->Redraw(ViewRequest::CentreView, 1, 1, false);
    updating_ = false;

    // 14.
    undo_->Initialise(s.work.folder);
    qApp->installEventFilter(this);
}

Editor::~Editor() {
    qApp->removeEventFilter(this);
    if (!closing_ && swatchSlot_) swatchSlot_(nullptr);
}

int Editor::Px(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int Editor::Py(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelY)); }
QRect Editor::PxRect(double left, double top, double width, double height) const {
    return QRect(Px(left), Py(top), Px(width), Py(height));
}

PatternModel& Editor::Model() { return ctx_.state.work.model; }
int Editor::ZoomLevel() const { return std::clamp(ctx_.state.work.model.EditorZoom, 1, ZoomLevels); }
int Editor::GridMode() const { return ctx_.state.settings.editGrid; }
int Editor::StitchStyle() const { return ctx_.state.settings.editRealistic; }

void Editor::Build() {
    AppState& s = ctx_.state;
    const TextCatalog& c = s.catalog;
    // 1-2. Over the work area of the main window's screen.
    setWindowTitle(PlainCaption(c, 0x5C00));
    QWidget* owner = parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize frame(0, 0);
    if (owner && owner->isVisible()) frame = owner->frameGeometry().size() - owner->geometry().size();
    move(area.topLeft());
    setFixedSize(std::max(640, area.width() - frame.width()), std::max(480, area.height() - frame.height()));
    innerWidth_ = width() * s.twipsPerPixelX;
    innerHeight_ = height() * s.twipsPerPixelY;
    const double W = innerWidth_, H = innerHeight_;

    // The controls, tagged for their captions.
    const std::pair<EditorButton, const char*> buttons[] = {
        {EditorButton::Apply, "5C05"}, {EditorButton::ZoomIn, "5C01"}, {EditorButton::ZoomOut, "5C02"},
        {EditorButton::Grid, "5C03"},  {EditorButton::Crop, "5C06"},   {EditorButton::Margin, "5C07"},
        {EditorButton::Style, "5C08"}, {EditorButton::Cancel, "5C04"}, {EditorButton::Undo, "5C0C"}};
    for (const auto& [index, tag] : buttons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cBtn%1").arg(int(index)));
        b->setAutoDefault(false);
        SetTag(b, QLatin1String(tag));
        cBtn[int(index)] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { Click(index); });
    }
    board = new PaletteBoard(ctx_, this);
    cBtn[int(EditorButton::Add)] = board->addButton;
    connect(board->addButton, &QPushButton::clicked, this, [this] { Click(EditorButton::Add); });
    const char* legendTags[3] = {"", "5C09", "5C0A"};
    for (int i = 0; i < 3; ++i) {
        eLgd[std::size_t(i)] = i == 0 ? board->eLgd0 : new QLabel(this);
        eLgd[std::size_t(i)]->setObjectName(QStringLiteral("eLgd%1").arg(i));
        if (i > 0) SetTag(eLgd[std::size_t(i)], QLatin1String(legendTags[i]));
    }
    cMod = new QComboBox(this);
    cMod->setObjectName(QStringLiteral("cMod"));
    grid = new EditorGrid(this, Model(), look_, updating_);
    grid->cPrv1->pressed = [this](QPoint at, Qt::MouseButton b) { OnGridPress(at, b); };
    grid->cPrv1->moved = [this](QPoint at, Qt::MouseButtons b, Qt::KeyboardModifiers m) { OnGridMove(at, b, m); };
    grid->cPrv1->setMouseTracking(false);
    undo_ = std::make_unique<EditorUndo>(ctx_, this, cBtn[int(EditorButton::Undo)]);

    // 3.
    ApplyCaptions(this, c);
    // 4-5. The grid area.
    grid->Place(PxRect(300, 300, W - 3900, H - 600));
    // 6-7. The palette board with the pattern's threads.
    const PatternModel& model = Model();
    board->Layout(W - 3300, 300, model.ThreadCount());
    board->eLgd0->setText(s.work.pattern.PaletteName);
    board->Fill(model);
    if (swatchSlot_) swatchSlot_(&board->swatches);
    // 8.
    look_.cellSize = CellSizeOf(ZoomLevel());
    look_.gridMode = std::clamp(GridMode(), 0, GridModes - 1);
    look_.style = std::clamp(StitchStyle(), 0, StitchStyles - 1);
    look_.fabricTile = LoadFabricTile(s.folders.Sub(QStringLiteral("Palettes")));
    // 9.
    PlaceControls();
    cBtn[int(EditorButton::ZoomIn)]->setEnabled(ZoomLevel() < ZoomLevels);
    cBtn[int(EditorButton::ZoomOut)]->setEnabled(ZoomLevel() > 1);
    cBtn[int(EditorButton::Apply)]->setEnabled(false);
    cBtn[int(EditorButton::Undo)]->setEnabled(false);
    cBtn[int(EditorButton::Cancel)]->setDefault(true);
}

void Editor::PlaceControls() {
    const double W = innerWidth_, H = innerHeight_;
    auto place = [this](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(PxRect(left, top, width, height));
    };
    place(cBtn[int(EditorButton::Undo)], W - 3240, H - 3300, WideWidth, ButtonHeight);
    place(eLgd[1], W - 3300, H - 2940, 3000, LegendHeight);
    place(cMod, W - 3240, H - 2670, WideWidth, ComboHeight);
    place(cBtn[int(EditorButton::Margin)], W - 3255, H - 2310, ButtonWidth, ButtonHeight);
    place(cBtn[int(EditorButton::Crop)], W - 1785, H - 2310, ButtonWidth, ButtonHeight);
    place(eLgd[2], W - 3300, H - 1890, 3000, LegendHeight);
    place(cBtn[int(EditorButton::Style)], W - 3255, H - 1620, ButtonWidth, ButtonHeight);
    place(cBtn[int(EditorButton::Grid)], W - 1785, H - 1620, ButtonWidth, ButtonHeight);
    place(cBtn[int(EditorButton::ZoomOut)], W - 3255, H - 1260, ButtonWidth, ButtonHeight);
    place(cBtn[int(EditorButton::ZoomIn)], W - 1785, H - 1260, ButtonWidth, ButtonHeight);
    place(cBtn[int(EditorButton::Cancel)], W - 3240, H - 600, 1380, ButtonHeight);
    place(cBtn[int(EditorButton::Apply)], W - 1740, H - 600, 1380, ButtonHeight);
    for (int i = 1; i <= 2; ++i) eLgd[std::size_t(i)]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void Editor::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The sunken frames around the edit group and the display group.
    const double W = innerWidth_, H = innerHeight_;
    QPainter p(this);
    const int x0 = Px(W - 3300), x1 = Px(W - 300) - 2;
    for (const auto& [top, bottom] : {std::pair{H - 2730, H - 1950}, std::pair{H - 1680, H - 900}}) {
        const int y0 = Py(top), y1 = Py(bottom);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x0, y0, x1, y0);
        p.drawLine(x0, y0, x0, y1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x0 + 1, y1, x1, y1);
        p.drawLine(x1, y0 + 1, x1, y1);
    }
}

void Editor::BuildCellStrip() {
    const PatternModel& model = Model();
    std::vector<WindowColour> colours;
    for (int i = 1; i <= model.ThreadCount(); ++i)
        colours.push_back(static_cast<WindowColour>(model.Threads[std::size_t(i)].Colours[0]) & 0xFFFFFF);
    look_.strip = bw::BuildCellStrip(look_.cellSize, look_.style, ZoomLevel(), colours,
                                     ctx_.state.folders.Sub(QStringLiteral("Palettes")));
}

void Editor::SetPointer() {
    const EditTool* tool = tools_[std::size_t(mode_)].get();
    const PointerFile& f = PointerFiles[int(tool ? tool->Pointer() : EditPointer::Draw)];
    const QPixmap picture(ctx_.state.folders.Sub(QStringLiteral("Palettes")) + QLatin1Char('/') +
                          QLatin1String(f.name));
    grid->cPrv1->setCursor(picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture, f.x, f.y));
}

bool Editor::MarkChanged() {
    if (result_ != EditResult::Kept) {
        QString why;
        if (!RecordEditStep(ctx_.state.work, &why)) {
            ShowMessage(ctx_, this, MsgStepNotSaved);
            return false;
        }
        result_ = EditResult::Kept;
    }
    // Also after everything was undone: the new change can be applied again.
    cBtn[int(EditorButton::Apply)]->setEnabled(true);
    return true;
}

void Editor::SetModeTool(EditMode mode, std::unique_ptr<EditTool> tool) {
    tools_[std::size_t(mode)] = std::move(tool);
    if (mode == mode_) SetPointer();
}

void Editor::OnModeChosen(int index) {
    if (index < 0 || index >= EditModes) return;
    PlaySound(ctx_, 1, true);
    const EditMode old = mode_;
    mode_ = static_cast<EditMode>(index);
    SetPointer();
    if (!updating_) undo_->Record(UndoKind::Mode, int(old));
    if (EditTool* tool = tools_[std::size_t(index)].get()) tool->Activate(undo_->Replaying());
}

void Editor::OnThreadChosen(int row) {
    PlaySound(ctx_, 1, true);
    KeepRowInView(board->cPal, ctx_.state.twipsPerPixelY);
    if (!updating_) undo_->Record(UndoKind::CurrentThread, currentThread_);
    currentThread_ = row + 1;
}

void Editor::OnGridPress(QPoint at, Qt::MouseButton button) {
    if (filling_ || closing_) return;
    int column = 0, row = 0;
    if (!grid->CellAt(at, column, row)) return;
    if (EditTool* tool = tools_[std::size_t(mode_)].get()) tool->Press(column, row, button);
}

void Editor::OnGridMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    if (buttons == Qt::LeftButton || buttons == Qt::RightButton)
        OnGridPress(at, buttons == Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
}

void Editor::SelectThread(int t) {
    PlaySound(ctx_, 1, true);
    ctx_.state.muteNextSound = true;
    board->cPal->setCurrentRow(t - 1);
}

void Editor::Stitch(int column, int row, std::uint8_t t) {
    PatternModel& model = Model();
    const std::uint8_t old = model.Cell(column, row).b[0];
    if (old == t) return;
    PlaySound(ctx_, 1, true);
    if (!MarkChanged() || !undo_->RecordStitch(column, row, old)) return;
    SetStitch(model, ctx_.state.work.picture, column, row, t);
    grid->DrawCell(column, row);
}

void Editor::Fill(int column, int row, const AreaFillOptions& options) {
    PlaySound(ctx_, 1, true);
    BusyScope busy;
    if (!undo_->RecordWholeGrid(Model()) || !MarkChanged()) return;
    AreaFillOptions o = options;
    // Window events run now and then during a long fill; clicks wait until it ends.
    o.pumpEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    filling_ = true;
    FillArea(Model(), ctx_.state.work.picture, column, row, o);
    filling_ = false;
    grid->RedrawHere(false);
}

void Editor::Click(EditorButton button, bool keyboard) {
    if (filling_ || closing_) return;
    PlaySound(ctx_, 1, true);
    switch (button) {
        case EditorButton::Apply: Apply(); break;
        case EditorButton::Cancel: Cancel(); break;
        case EditorButton::ZoomIn: Zoom(1, keyboard); break;
        case EditorButton::ZoomOut: Zoom(-1, keyboard); break;
        case EditorButton::Grid: NextGrid(); break;
        case EditorButton::Style: NextStyle(); break;
        case EditorButton::Crop: Crop(); break;
        case EditorButton::Margin: Margin(); break;
        case EditorButton::Add: AddThread(); break;
        case EditorButton::Undo: UndoLast(); break;
    }
}

void Editor::RedrawWhole(ViewRequest request) {
    const bool was = updating_;
    updating_ = true;
    if (request == ViewRequest::Cells) grid->RedrawHere(true);
    else grid->Redraw(request, 1, 1, true);
    updating_ = was;
}

void Editor::Zoom(int step, bool keyboard) {
    BusyScope busy;
    const int z = ZoomLevel();
    if (step > 0 ? z < ZoomLevels : z > 1) {
        undo_->Record(UndoKind::Zoom, z);
        Model().EditorZoom = z + step;
        look_.cellSize = CellSizeOf(ZoomLevel());
        BuildCellStrip();
        RedrawWhole(ViewRequest::KeepCentre);
    }
    UpdateZoomButtons(keyboard);
}

void Editor::UpdateZoomButtons(bool keyboard) {
    QPushButton* in = cBtn[int(EditorButton::ZoomIn)];
    QPushButton* out = cBtn[int(EditorButton::ZoomOut)];
    in->setEnabled(ZoomLevel() < ZoomLevels);
    out->setEnabled(ZoomLevel() > 1);
    if (keyboard || keyboard_) return;
    // The focus never stays on a disabled button.
    if (!in->isEnabled()) PointAtDefaultButton(out);
    if (!out->isEnabled()) PointAtDefaultButton(in);
}

void Editor::NextGrid() {
    undo_->Record(UndoKind::Grid, GridMode());
    ctx_.state.settings.editGrid = (GridMode() + 1) % GridModes;
    look_.gridMode = GridMode();
    RedrawWhole(ViewRequest::KeepCentre);
}

void Editor::NextStyle() {
    BusyScope busy;
    undo_->Record(UndoKind::Style, StitchStyle());
    ctx_.state.settings.editRealistic = (StitchStyle() + 1) % StitchStyles;
    look_.style = StitchStyle();
    BuildCellStrip();
    RedrawWhole(ViewRequest::Cells);
}

void Editor::Crop() {
    BusyScope busy;
    if (!undo_->RecordWholeGrid(Model())) return;
    CropToStitches(Model(), ctx_.state.work.picture, [this] { return MarkChanged(); });
    RedrawWhole(ViewRequest::CentreView);
}

void Editor::Margin() {
    BusyScope busy;
    if (!undo_->RecordWholeGrid(Model())) return;
    AddMargin(Model(), ctx_.state.work.picture, [this] { return MarkChanged(); });
    RedrawWhole(ViewRequest::KeepCentreShifted);
}

void Editor::AddThread() {
    AppState& s = ctx_.state;
    PatternModel& model = Model();
    if (!CanAddThread(model, s.work.pattern)) {
        ShowMessage(ctx_, this, MsgThreadTableFull);
        return;
    }
    std::optional<PatternThread> picked;
    {
        BusyScope busy;
        picked = ChooseThreadToAdd(ctx_, this, s.work.pattern.PaletteCode, model.ThreadCount() + 1);
        update();
    }
    PointAtDefaultButton(board->addButton);
    if (!picked || picked->References[0].isEmpty()) return;
    // The step first: an entry for a thread that was never added would take away another.
    if (!MarkChanged() || !undo_->Record(UndoKind::AddThread, currentThread_)) return;
    AppendThread(model, s.work.pattern, *picked);
    board->Layout(innerWidth_ - 3300, 300, model.ThreadCount());
    board->Fill(model);
    s.muteNextSound = true;
    updating_ = true;
    board->cPal->setCurrentRow(model.ThreadCount() - 1);
    updating_ = false;
    BuildCellStrip();
}

void Editor::UndoLast() {
    Work& work = ctx_.state.work;
    if (work.stepBusy) return;
    work.stepBusy = true;
    ctx_.state.muteNextSound = true;
    const std::optional<UndoEntry> entry = undo_->Take();
    if (entry) {
        undo_->SetReplaying(true);
        keyboard_ = true;
        Replay(*entry);
        keyboard_ = false;
        undo_->SetReplaying(false);
        if (undo_->Count() == 0) cBtn[int(EditorButton::Apply)]->setEnabled(false);
    }
    // An unreadable undo memory leaves the changes (and Apply) as they are.
    if (undo_->Count() == 0) cBtn[int(EditorButton::Undo)]->setEnabled(false);
    work.stepBusy = false;
}

void Editor::Replay(const UndoEntry& e) {
    AppState& s = ctx_.state;
    PatternModel& model = Model();
    switch (e.kind) {
        case UndoKind::Mode: {
            updating_ = true;
            cMod->setCurrentIndex(e.value);
            updating_ = false;
            break;
        }
        case UndoKind::Stitch:
            if (!InPattern(model, e.column, e.row)) break;
            SetStitch(model, s.work.picture, e.column, e.row, e.thread);
            grid->DrawCell(e.column, e.row);
            break;
        case UndoKind::AddThread: {
            board->cPal->setCurrentRow(e.value - 1);
            RemoveLastThread(model, s.work.pattern);
            {
                const QSignalBlocker quiet(board->cPal);
                delete board->cPal->takeItem(board->cPal->count() - 1);
            }
            board->Layout(innerWidth_ - 3300, 300, model.ThreadCount());
            break;
        }
        case UndoKind::CurrentThread: board->cPal->setCurrentRow(e.value - 1); break;
        case UndoKind::Style: {
            BusyScope busy;
            s.settings.editRealistic = std::clamp(e.value, 0, StitchStyles - 1);
            look_.style = StitchStyle();
            BuildCellStrip();
            RedrawWhole(ViewRequest::Cells);
            break;
        }
        case UndoKind::Grid:
            s.settings.editGrid = std::clamp(e.value, 0, GridModes - 1);
            look_.gridMode = GridMode();
            RedrawWhole(ViewRequest::KeepCentre);
            break;
        case UndoKind::Zoom:
            if (e.value == ZoomLevel()) break;
            Zoom(ZoomLevel() < e.value ? 1 : -1, true);
            break;
        case UndoKind::WholeGrid: {
            BusyScope busy;
            RestoreWholeGrid(model, s.work.picture, e.width, e.height, e.cells);
            RedrawWhole(ViewRequest::CentreView);
            break;
        }
    }
}

void Editor::Apply() {
    {
        BusyScope busy;
        MarkUsedThreads(Model());
    }
    Close();
}

void Editor::Cancel() {
    if (cBtn[int(EditorButton::Apply)]->isEnabled() && AskQuestion(ctx_, this, AskEditorQuestion) == 1) {
        PointAtDefaultButton(cBtn[int(EditorButton::Cancel)]);
        return;
    }
    if (result_ != EditResult::Unchanged) result_ = EditResult::Discarded;
    Close();
}

void Editor::Close() {
    closing_ = true;
    undo_->DeleteFiles();
    if (swatchSlot_) swatchSlot_(nullptr);
    ctx_.state.skipNextActivation = true;
    done(0);
}

void Editor::reject() { Click(EditorButton::Cancel); }

void Editor::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Closed from outside: the same as Cancel, which asks before throwing changes away.
    event->ignore();
    Click(EditorButton::Cancel);
}

bool Editor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || closing_) return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    auto run = [this](EditorButton b, bool keyboard) {
        if (cBtn[int(b)]->isEnabled()) Click(b, keyboard);
        return true;
    };
    if (mods == Qt::KeypadModifier && key->key() == Qt::Key_Plus) return run(EditorButton::ZoomIn, true);
    if (mods == Qt::KeypadModifier && key->key() == Qt::Key_Minus) return run(EditorButton::ZoomOut, true);
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
            case Qt::Key_G: return run(EditorButton::Grid, false);
            case Qt::Key_S: return run(EditorButton::Style, false);
            case Qt::Key_Z: return run(EditorButton::Undo, false);
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Editor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || closing_) return;
    AppState& s = ctx_.state;
    if (s.skipNextActivation) {
        s.skipNextActivation = false;
        return;
    }
    PlaySound(ctx_, 2, false);
    PointAtDefaultButton(cBtn[int(EditorButton::Cancel)]);
}

}  // namespace bw

/*
 * The full-screen pattern editor. The constructor reads the view from the settings, opens an
 * EditSession over the work's model, picture and pattern, lays out the controls in twips, and
 * makes one tool per mode. A grid press goes to the current mode's tool, which calls back Run or
 * SelectThread. Changes go through the session, which calls MarkChanged before a change. Each
 * outcome reaches Show, which redraws a cell, the grid or the palette board and refreshes Undo and
 * Redo. The flags updating_, replaying_, filling_, closing_ and keyboard_ keep view changes
 * unrecorded during setup, redraws and undo, and shut out input during long runs and closing.
 */
#include "ui/editor/Editor.h"

#include <QAction>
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
#include "model/exchange/ChartSymbols.h"
#include "model/text/Messages.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Services.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/editor/PaletteBoard.h"
#include "ui/editor/ThreadChoice.h"
#include "ui/main/CommandFrame.h"

namespace bw {
namespace {

// Control sizes in twips, used by PlaceControls.
constexpr double ButtonWidth = 1455, WideWidth = 2865, ButtonHeight = 330, LegendHeight = 240, ComboHeight = 315;

// The pointer pictures of the modes and their hot spots.
struct PointerFile {
    const char* name;
    int x, y;
};
// Indexed by EditPointer (Draw, Fill, Pick). x and y are the hot spot within each picture.
constexpr PointerFile PointerFiles[3] = {{"_PtrDraw.png", 1, 1}, {"_PtrFill.png", 3, 28}, {"_PtrPick.png", 1, 30}};

// If the tile file cannot be read, a plain 100 by 99 tile in one colour is used. Either way the
// result is RGB32.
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
    AppState& s = ctx_.state;
    // The view as the settings and the pattern keep it, read once; written back on closing.
    view_ = EditorView::Read(s.settings, s.work.model);
    session_ = std::make_unique<EditSession>(s.work.model, s.work.picture, s.work.pattern, view_);
    // MarkChanged returns false, after showing a message, when the edit step could not be
    // recorded.
    session_->SetBeforeChange([this] { return MarkChanged(); });
    // Window events run now and then during a long fill; clicks wait until it ends.
    session_->SetKeepAlive([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // Build has to come first, because the mode loop and the thread selection below use the cMod
    // and board it creates.
    Build();

    // 11. The modes; choosing the first records nothing.
    for (int i = 0; i < EditModes; ++i) {
        cMod->addItem(PlainCaption(s.catalog, static_cast<std::uint16_t>(0x5C21 + i)));
        // tools_ is indexed by the mode's number, the same as cMod's rows.
        tools_[std::size_t(i)] = MakeEditTool(static_cast<EditMode>(i), *this);
    }
    // The signal is connected after the items are added, so filling the combo box does not call
    // OnModeChosen. The direct call below does instead.
    connect(cMod, &QComboBox::currentIndexChanged, this, &Editor::OnModeChosen);
    // updating_ stays true until the centred view is drawn, so RecordView stores no entry for this
    // initial mode, thread or view.
    updating_ = true;
    s.muteNextSound = true;
    OnModeChosen(0);

    // 12. The thread selected in the main window.
    connect(board->cPal, &QListWidget::currentRowChanged, this, &Editor::OnThreadChosen);
    // setCurrentRow runs OnThreadChosen, which records nothing while updating_ is still set. Any
    // other row number leaves the thread unselected.
    if (mainThreadRow >= 0 && mainThreadRow < board->cPal->count()) {
        s.muteNextSound = true;
        board->cPal->setCurrentRow(mainThreadRow);
    }

    // 13. The cells and the centred view.
    BuildCellStrip();
    // Anything the setup above did is not counted as a change. The first real change is what
    // MarkChanged records.
    result_ = EditResult::Unchanged;
    grid->Redraw(ViewRequest::CentreView, 1, 1, false);
    updating_ = false;

    // 14.
    session_->Open(s.work.folder);
    board->ShowCounts([this](int t) { return session_->StitchCount(t); });
    UpdateButtons();
    // Removed again in the destructor. Only key presses in this window are acted on.
    qApp->installEventFilter(this);
}

// This repeats Close's writing back and swatch release only when Close never ran. Close sets
// closing_, so nothing is done twice.
Editor::~Editor() {
    qApp->removeEventFilter(this);
    if (!closing_) {
        view_.Write(ctx_.state.settings, ctx_.state.work.model);
        if (swatchSlot_) swatchSlot_(nullptr);
    }
}

int Editor::Px(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int Editor::Py(double twips) const { return int(std::lround(twips / ctx_.state.twipsPerPixelY)); }
QRect Editor::PxRect(double left, double top, double width, double height) const {
    return QRect(Px(left), Py(top), Px(width), Py(height));
}

const PatternModel& Editor::Model() const { return ctx_.state.work.model; }

void Editor::Build() {
    AppState& s = ctx_.state;
    const TextCatalog& c = s.catalog;
    // 1-2. Over the work area of the main window's screen.
    setWindowTitle(PlainCaption(c, 0x5C00));
    QWidget* owner = parentWidget();
    // Without a screen, a 1024 by 768 area is assumed.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize frame(0, 0);
    // The owner's frame size is subtracted only when it is shown.
    if (owner && owner->isVisible()) frame = owner->frameGeometry().size() - owner->geometry().size();
    move(area.topLeft());
    // Example: a 1920 by 1040 work area with a 16 by 39 frame gives 1904 by 1001 pixels. The floor
    // is 640 by 480.
    setFixedSize(std::max(640, area.width() - frame.width()), std::max(480, area.height() - frame.height()));
    // innerWidth_ and innerHeight_ are the window size in twips. All placement below is measured
    // from them.
    innerWidth_ = width() * s.twipsPerPixelX;
    innerHeight_ = height() * s.twipsPerPixelY;
    const double W = innerWidth_, H = innerHeight_;

    // The controls, tagged for their captions.
    const std::pair<EditorButton, const char*> buttons[] = {
        {EditorButton::Apply, "5C05"}, {EditorButton::ZoomIn, "5C01"}, {EditorButton::ZoomOut, "5C02"},
        {EditorButton::Grid, "5C03"},  {EditorButton::Crop, "5C06"},   {EditorButton::Margin, "5C07"},
        {EditorButton::Style, "5C08"}, {EditorButton::Cancel, "5C04"}, {EditorButton::Undo, "5C0C"},
        {EditorButton::Redo, "5C0D"}};
    for (const auto& [index, tag] : buttons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cBtn%1").arg(int(index)));
        // No button takes Enter just because it has the focus. Enter goes to the default button,
        // Cancel, set at the end of Build.
        b->setAutoDefault(false);
        SetTag(b, QLatin1String(tag));
        cBtn[int(index)] = b;
        connect(b, &QPushButton::clicked, this, [this, index] { Click(index); });
    }
    board = new PaletteBoard(ctx_, this);
    // The Add button lives on the palette board but is kept in cBtn, so Click and the key filter
    // treat it like the others.
    cBtn[int(EditorButton::Add)] = board->addButton;
    connect(board->addButton, &QPushButton::clicked, this, [this] { Click(EditorButton::Add); });
    connect(board->soloAction, &QAction::toggled, this, &Editor::ShowOnlyCurrentThread);
    connect(board->replaceAction, &QAction::triggered, this, &Editor::ReplaceCurrentThread);
    connect(board->removeUnusedAction, &QAction::triggered, this, &Editor::RemoveUnusedThreads);
    // Legend 0 is the board's own label, which shows the palette name, so it gets no tag.
    const char* legendTags[3] = {"", "5C09", "5C0A"};
    for (int i = 0; i < 3; ++i) {
        eLgd[std::size_t(i)] = i == 0 ? board->eLgd0 : new QLabel(this);
        eLgd[std::size_t(i)]->setObjectName(QStringLiteral("eLgd%1").arg(i));
        if (i > 0) SetTag(eLgd[std::size_t(i)], QLatin1String(legendTags[i]));
    }
    cMod = new QComboBox(this);
    cMod->setObjectName(QStringLiteral("cMod"));
    grid = new EditorGrid(this, Model(), look_, view_, updating_);
    grid->cPrv1->pressed = [this](QPoint at, Qt::MouseButton b) { OnGridPress(at, b); };
    grid->cPrv1->moved = [this](QPoint at, Qt::MouseButtons b, Qt::KeyboardModifiers m) { OnGridMove(at, b, m); };
    grid->cPrv1->left = [this] { ShowStatus(0, 0); };
    // Moves without a button show the cell under the pointer.
    grid->cPrv1->setMouseTracking(true);
    statusCell = new QLabel(this);
    statusCell->setObjectName(QStringLiteral("eStatus"));
    statusCell->setTextFormat(Qt::PlainText);
    statusHint = new QLabel(this);
    statusHint->setObjectName(QStringLiteral("eHint"));
    statusHint->setTextFormat(Qt::PlainText);
    statusHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // 3.
    ApplyCaptions(this, c);
    board->SetCaptions();
    // 4-5. The grid area, and the status line under it.
    grid->Place(PxRect(300, 300, W - 3900, H - 600));
    // The status line: the hint at the right as wide as it needs, the cell in what is left.
    statusCell->setGeometry(PxRect(300, H - 285, W - 3900, 270));
    // The hint first takes the same rectangle. ShowHint then splits the line between the two
    // labels.
    statusHint->setGeometry(statusCell->geometry());
    // 6-7. The palette board with the pattern's threads.
    const PatternModel& model = Model();
    board->Layout(W - 3300, 300, model.ThreadCount());
    board->eLgd0->setText(s.work.pattern.PaletteName);
    board->Fill(model);
    // The slot receives the board's swatches here. Close and the destructor pass nullptr to
    // release them.
    if (swatchSlot_) swatchSlot_(&board->swatches);
    // 8.
    SyncLook();
    look_.fabricTile = LoadFabricTile(s.folders.Sub(QStringLiteral("Palettes")));
    // 9.
    PlaceControls();
    cBtn[int(EditorButton::ZoomIn)]->setEnabled(ZoomLevel() < ZoomLevels);
    cBtn[int(EditorButton::ZoomOut)]->setEnabled(ZoomLevel() > 1);
    // Apply, Undo and Redo stay off until a change or an entry exists.
    cBtn[int(EditorButton::Apply)]->setEnabled(false);
    cBtn[int(EditorButton::Undo)]->setEnabled(false);
    cBtn[int(EditorButton::Redo)]->setEnabled(false);
    cBtn[int(EditorButton::Cancel)]->setDefault(true);
}

void Editor::PlaceControls() {
    const double W = innerWidth_, H = innerHeight_;
    auto place = [this](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(PxRect(left, top, width, height));
    };
    // Redo beside Undo, as Apply beside Cancel.
    place(cBtn[int(EditorButton::Undo)], W - 3240, H - 3300, 1380, ButtonHeight);
    place(cBtn[int(EditorButton::Redo)], W - 1740, H - 3300, 1380, ButtonHeight);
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

// Each frame is drawn dark on the top and left edges and light on the bottom and right, giving a
// sunken look.
void Editor::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The sunken frames around the edit group and the display group.
    const double W = innerWidth_, H = innerHeight_;
    QPainter p(this);
    const int x0 = Px(W - 3300), x1 = Px(W - 300) - 2;
    // The first frame (H - 2730 to H - 1950) surrounds the mode box, Margin and Crop. The second
    // (H - 1680 to H - 900) surrounds Style, Grid and the zoom buttons.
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

// This must run before BuildCellStrip, which reads look_'s cell size and style.
void Editor::SyncLook() {
    look_.cellSize = CellSizeOf(view_.zoom);
    look_.gridMode = view_.gridMode;
    look_.style = view_.style;
}

void Editor::BuildCellStrip() {
    const PatternModel& model = Model();
    std::vector<WindowColour> colours;
    for (int i = 1; i <= model.ThreadCount(); ++i)
        colours.push_back(static_cast<WindowColour>(model.Threads[std::size_t(i)].Colours[0]) & 0xFFFFFF);
    // A solo thread beyond the table, for example after threads were removed, is dropped. The
    // action is unchecked with its signal blocked, so ShowOnlyCurrentThread does not run.
    if (view_.soloThread > model.ThreadCount()) {
        view_.soloThread = 0;
        const QSignalBlocker quiet(board->soloAction);
        board->soloAction->setChecked(false);
    }
    look_.strip = bw::BuildCellStrip(look_.cellSize, look_.style, view_.zoom, colours,
                                     ctx_.state.folders.Sub(QStringLiteral("Palettes")), view_.soloThread);
}

void Editor::SetPointer() {
    const EditTool* tool = tools_[std::size_t(view_.mode)].get();
    // With no tool the Draw pointer is used. If the picture cannot be loaded, a cross cursor is
    // used instead.
    const PointerFile& f = PointerFiles[int(tool ? tool->Pointer() : EditPointer::Draw)];
    const QPixmap picture(ctx_.state.folders.Sub(QStringLiteral("Palettes")) + QLatin1Char('/') +
                          QLatin1String(f.name));
    grid->cPrv1->setCursor(picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture, f.x, f.y));
}

bool Editor::MarkChanged() {
    // Only the first change records an edit step. Once result_ is Kept, later changes only
    // re-enable Apply. If recording fails, a message is shown, result_ stays as it was, and false
    // is returned.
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

// The pointer is refreshed only when the replaced tool belongs to the current mode.
void Editor::SetModeTool(EditMode mode, std::unique_ptr<EditTool> tool) {
    tools_[std::size_t(mode)] = std::move(tool);
    if (mode == Mode()) SetPointer();
}

void Editor::RecordView(ViewField field, int oldValue) {
    // Changes made during setup, redraws (updating_) or undo and redo (replaying_) store no entry,
    // so taking back a step never records a new one.
    if (updating_ || replaying_) return;
    Said(session_->ChangeView(field, oldValue), false);
    UpdateButtons();
}

void Editor::OnModeChosen(int index) {
    // -1, which a cleared combo box sends, and any other out-of-range index are ignored.
    if (index < 0 || index >= EditModes) return;
    PlaySound(ctx_, 1, true);
    const int old = view_.mode;
    view_.mode = index;
    SetPointer();
    ShowHint();
    RecordView(ViewField::Mode, old);
    // The tool learns whether an undo chose the mode, so it can act differently when replaying.
    if (EditTool* tool = tools_[std::size_t(index)].get()) tool->Activate(replaying_);
}

void Editor::OnThreadChosen(int row) {
    PlaySound(ctx_, 1, true);
    KeepRowInView(board->cPal, ctx_.state.twipsPerPixelY);
    const int old = view_.currentThread;
    // Row -1 (no selection) becomes thread 0, the value meaning no thread is selected.
    view_.currentThread = row + 1;
    RecordView(ViewField::CurrentThread, old);
    // The thread shown alone follows the selection.
    if (view_.soloThread != 0 && view_.soloThread != view_.currentThread && view_.currentThread > 0) {
        view_.soloThread = view_.currentThread;
        BuildCellStrip();
        RedrawWhole(ViewRequest::Cells);
    }
}

void Editor::OnGridPress(QPoint at, Qt::MouseButton button) {
    // Presses are ignored during a long run or while closing. CellAt fails outside the pattern.
    if (filling_ || closing_) return;
    int column = 0, row = 0;
    if (!grid->CellAt(at, column, row)) return;
    if (EditTool* tool = tools_[std::size_t(view_.mode)].get()) tool->Press(column, row, button);
    ShowStatus(column, row);
}

void Editor::OnGridMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int column = 0, row = 0;
    if (!grid->CellAt(at, column, row)) column = row = 0;
    ShowStatus(column, row);
    // A drag with exactly one of the left or right buttons held, and no modifier, acts as a press
    // on each cell it passes. Pressing both buttons together does nothing.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    if (buttons == Qt::LeftButton || buttons == Qt::RightButton)
        OnGridPress(at, buttons == Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
}

void Editor::ShowStatus(int column, int row) {
    const TextCatalog& c = ctx_.state.catalog;
    // Column and row 0, which leaving the grid sends, clear the line and its tooltip.
    if (column < 1 || row < 1 || !InPattern(Model(), column, row)) {
        statusCell->clear();
        statusCell->setToolTip(QString());
        return;
    }
    const int t = Model().Cell(column, row).b[0];
    // 0x5C15 is the text for a cell without a known thread. It is kept for 0 and for numbers
    // beyond the table.
    QString thread = c.LookupText(0x5C15);
    if (t >= 1 && t <= Model().ThreadCount()) {
        const PatternThread& r = Model().Threads[std::size_t(t)];
        thread = ChartSymbol(t) + QLatin1Char(' ') + r.References[0] + QLatin1Char(' ') + r.Names[0];
    }
    const QString text =
        c.LookupText(0x5C14, {QString::number(column), QString::number(row)}) + QStringLiteral(": ") + thread;
    // The label shows the text cut to its width, and the tooltip holds it in full.
    statusCell->setText(statusCell->fontMetrics().elidedText(text, Qt::ElideRight, statusCell->width()));
    statusCell->setToolTip(text);
}

void Editor::ShowHint() {
    if (!statusHint || !statusCell) return;
    const QString hint = ctx_.state.catalog.LookupText(static_cast<std::uint16_t>(0x5C31 + view_.mode));
    const QRect line(statusCell->x(), statusCell->y(), statusHint->x() + statusHint->width() - statusCell->x(),
                     statusCell->height());
    // Example: a 600 px line with Px(300) = 20 leaves room 580, so the hint is at most 348 px
    // wide. The cell label keeps 600 - 348 - 20 = 232 px.
    const int room = std::max(0, line.width() - Px(300));
    const int width = std::min(statusHint->fontMetrics().horizontalAdvance(hint) + 4, room * 3 / 5);
    statusHint->setGeometry(line.right() + 1 - width, line.y(), width, line.height());
    statusHint->setText(statusHint->fontMetrics().elidedText(hint, Qt::ElideRight, width));
    statusHint->setToolTip(hint);
    statusCell->setGeometry(line.x(), line.y(), line.width() - width - Px(300), line.height());
}

void Editor::SelectThread(int t) {
    PlaySound(ctx_, 1, true);
    // This sound plays first. The flag is then set before setCurrentRow runs OnThreadChosen, which
    // plays sound 1 again.
    ctx_.state.muteNextSound = true;
    board->cPal->setCurrentRow(t - 1);
}

void Editor::Run(const std::function<EditOutcome(EditSession&)>& change, bool longRun) {
    PlaySound(ctx_, 1, true);
    if (!longRun) {
        Show(change(*session_), ViewRequest::Cells);
        return;
    }
    // While filling_ is set, OnGridPress, Click and the thread commands return at once. The
    // session's keep-alive processes window events during the run.
    BusyScope busy;
    filling_ = true;
    const EditOutcome out = change(*session_);
    filling_ = false;
    Show(out, ViewRequest::Cells);
}

void Editor::Show(const EditOutcome& out, ViewRequest request) {
    Said(out, false);
    switch (out.shown) {
        case EditOutcome::Shown::Nothing:
        case EditOutcome::Shown::View: break;
        case EditOutcome::Shown::Cell: grid->DrawCell(out.column, out.row); break;
        case EditOutcome::Shown::Grid: RedrawWhole(request); break;
        // A changed thread table needs the board refilled and the cell strip rebuilt with the new
        // colours before the redraw.
        case EditOutcome::Shown::Threads:
            RefreshBoard();
            BuildCellStrip();
            RedrawWhole(request);
            break;
    }
    // Stitch counts are refreshed after every outcome, even an empty one.
    board->ShowCounts([this](int t) { return session_->StitchCount(t); });
    UpdateButtons();
}

bool Editor::Said(const EditOutcome& out, bool takingBack) {
    if (out.error.isEmpty()) return true;
    // A store that could not be read back lost its entries; one that could not be written
    // kept the pattern (a change) or only lost the way back (an undo or a redo).
    ShowMessage(ctx_, this, out.failed && takingBack ? MsgEditorUndoLost : MsgEditorUndoNotKept, out.error);
    return false;
}

void Editor::RefreshBoard() {
    PatternModel& model = ctx_.state.work.model;
    board->Layout(innerWidth_ - 3300, 300, model.ThreadCount());
    board->Fill(model);
    // The row is reselected with updating_ set and the sound muted, so OnThreadChosen records no
    // entry.
    const bool was = updating_;
    updating_ = true;
    ctx_.state.muteNextSound = true;
    board->cPal->setCurrentRow(view_.currentThread - 1);
    updating_ = was;
}

void Editor::UpdateButtons() {
    cBtn[int(EditorButton::Undo)]->setEnabled(session_->UndoCount() > 0);
    cBtn[int(EditorButton::Redo)]->setEnabled(session_->RedoCount() > 0);
}

void Editor::Click(EditorButton button, bool keyboard) {
    // Every button and key command passes through here, so none runs during a long run or while
    // closing.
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
        case EditorButton::Undo: TakeBack(false); break;
        case EditorButton::Redo: TakeBack(true); break;
    }
}

void Editor::RedrawWhole(ViewRequest request) {
    const bool was = updating_;
    updating_ = true;
    // updating_ is set so that anything the redraw triggers does not record view entries. The
    // previous value is restored, because callers may already hold it.
    if (request == ViewRequest::Cells) grid->RedrawHere(true);
    else grid->Redraw(request, 1, 1, true);
    updating_ = was;
}

void Editor::Zoom(int step, bool keyboard) {
    BusyScope busy;
    const int z = view_.zoom;
    // The level stays between 1 and ZoomLevels. The old value is recorded only when it changed,
    // and the buttons are refreshed either way.
    if (step > 0 ? z < ZoomLevels : z > 1) {
        view_.zoom = z + step;
        RecordView(ViewField::Zoom, z);
        SyncLook();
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
    // Keys, and replays through TakeBack, leave the focus where it is.
    if (keyboard || keyboard_) return;
    // The focus never stays on a disabled button.
    if (!in->isEnabled()) PointAtDefaultButton(out);
    if (!out->isEnabled()) PointAtDefaultButton(in);
}

void Editor::NextGrid() {
    const int old = view_.gridMode;
    // The grid modes cycle: the last wraps round to 0.
    view_.gridMode = (old + 1) % GridModes;
    RecordView(ViewField::Grid, old);
    SyncLook();
    RedrawWhole(ViewRequest::KeepCentre);
}

void Editor::NextStyle() {
    BusyScope busy;
    const int old = view_.style;
    view_.style = (old + 1) % StitchStyles;
    RecordView(ViewField::Style, old);
    SyncLook();
    BuildCellStrip();
    RedrawWhole(ViewRequest::Cells);
}

void Editor::Crop() {
    BusyScope busy;
    // A crop centres the view, while Margin keeps the centre, shifted.
    Show(session_->Crop(), ViewRequest::CentreView);
}

void Editor::Margin() {
    BusyScope busy;
    Show(session_->Margin(), ViewRequest::KeepCentreShifted);
}

void Editor::AddThread() {
    AppState& s = ctx_.state;
    if (!CanAddThread(Model(), s.work.pattern)) {
        ShowMessage(ctx_, this, MsgThreadTableFull);
        return;
    }
    std::optional<PatternThread> picked;
    {
        BusyScope busy;
        // The chooser is offered the number the new thread will take.
        picked = ChooseThreadToAdd(ctx_, this, s.work.pattern.PaletteCode, Model().ThreadCount() + 1);
        update();
    }
    PointAtDefaultButton(board->addButton);
    // A cancelled choice, or one with an empty reference, adds nothing.
    if (!picked || picked->References[0].isEmpty()) return;
    Show(session_->AddThread(*picked), ViewRequest::Cells);
}

void Editor::ShowOnlyCurrentThread(bool on) {
    if (closing_) return;
    const int solo = on ? view_.currentThread : 0;
    {
        const QSignalBlocker quiet(board->soloAction);
        // The check follows the result. Turning solo on with no thread selected gives 0, so the
        // action turns itself back off without a signal.
        board->soloAction->setChecked(solo != 0);
    }
    if (solo == view_.soloThread) return;
    view_.soloThread = solo;
    BuildCellStrip();
    RedrawWhole(ViewRequest::Cells);
}

void Editor::ReplaceCurrentThread() {
    if (filling_ || closing_) return;
    const PatternModel& model = Model();
    const int from = view_.currentThread;
    // Nothing happens unless a thread of the table is selected.
    if (from < 1 || from > model.ThreadCount()) return;
    const std::optional<int> to = ChooseReplacementThread(ctx_, this, model, from, session_->StitchCount(from));
    if (!to) return;
    Run([from, to = *to](EditSession& s) { return s.ReplaceThread(from, to); }, true);
}

void Editor::RemoveUnusedThreads() {
    if (filling_ || closing_) return;
    Run([](EditSession& s) { return s.RemoveUnusedThreads(); }, true);
}

void Editor::TakeBack(bool redo) {
    Work& work = ctx_.state.work;
    // stepBusy blocks a second undo or redo until this one has been shown.
    if (work.stepBusy) return;
    work.stepBusy = true;
    ctx_.state.muteNextSound = true;
    BusyScope busy;
    // replaying_ keeps the view changes that are put back from being recorded again. keyboard_
    // stops the zoom buttons from moving the focus.
    replaying_ = true;
    keyboard_ = true;
    const EditOutcome out = redo ? session_->Redo() : session_->Undo();
    ShowTakenBack(out);
    keyboard_ = false;
    replaying_ = false;
    // Apply goes off with the last entry undone (an unreadable store leaves it as it is).
    if (!redo && out.Changed() && session_->UndoCount() == 0) cBtn[int(EditorButton::Apply)]->setEnabled(false);
    UpdateButtons();
    work.stepBusy = false;
}

void Editor::ShowTakenBack(const EditOutcome& out) {
    Said(out, true);
    // Said has already reported the error. The outcome is passed to Show with the error cleared
    // and failed false, so no second message appears.
    if (out.shown != EditOutcome::Shown::View) {
        // An undone change is shown as a change is; a whole grid put back centres the view.
        Show(EditOutcome{out.shown, out.kind, out.field, out.column, out.row, false, {}},
             out.shown == EditOutcome::Shown::Grid ? ViewRequest::CentreView : ViewRequest::Cells);
        return;
    }
    const bool was = updating_;
    updating_ = true;
    switch (out.field) {
        case ViewField::Mode:
            // The mode's own change runs (pointer, hint; the fill patterns ask again), unrecorded.
            cMod->setCurrentIndex(view_.mode);
            break;
        case ViewField::CurrentThread: board->cPal->setCurrentRow(view_.currentThread - 1); break;
        case ViewField::Style:
            SyncLook();
            BuildCellStrip();
            RedrawWhole(ViewRequest::Cells);
            break;
        case ViewField::Grid:
            SyncLook();
            RedrawWhole(ViewRequest::KeepCentre);
            break;
        case ViewField::Zoom:
            SyncLook();
            BuildCellStrip();
            RedrawWhole(ViewRequest::KeepCentre);
            UpdateZoomButtons(true);
            break;
    }
    updating_ = was;
}

void Editor::Apply() {
    {
        BusyScope busy;
        // result_ is left as it is, so an applied change stays Kept.
        MarkUsedThreads(ctx_.state.work.model);
    }
    Close();
}

void Editor::Cancel() {
    // An enabled Apply means there is a change not yet applied. Answer 1 to the question keeps the
    // editor open.
    if (cBtn[int(EditorButton::Apply)]->isEnabled() && AskQuestion(ctx_, this, AskEditorQuestion) == 1) {
        PointAtDefaultButton(cBtn[int(EditorButton::Cancel)]);
        return;
    }
    // Discarded is set only if a step was recorded. If nothing changed, the result stays
    // Unchanged.
    if (result_ != EditResult::Unchanged) result_ = EditResult::Discarded;
    Close();
}

void Editor::Close() {
    // closing_ is set first, so the destructor, closeEvent, the key filter and the commands treat
    // the editor as gone.
    closing_ = true;
    view_.Write(ctx_.state.settings, ctx_.state.work.model);
    session_->DeleteFiles();
    if (swatchSlot_) swatchSlot_(nullptr);
    // The owner's next activation then skips its sound and focus move.
    ctx_.state.skipNextActivation = true;
    done(0);
}

// Escape acts as the Cancel button, question included.
void Editor::reject() { Click(EditorButton::Cancel); }

void Editor::closeEvent(QCloseEvent* event) {
    // The close that done() causes after Close is let through.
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
    // Keys are handled only for widgets in this window.
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // A matched key is consumed even when its button is disabled.
    auto run = [this](EditorButton b, bool keyboard) {
        if (cBtn[int(b)]->isEnabled()) Click(b, keyboard);
        return true;
    };
    // Only the keypad plus and minus zoom, and they pass keyboard=true so the focus stays where it
    // is.
    if (mods == Qt::KeypadModifier && key->key() == Qt::Key_Plus) return run(EditorButton::ZoomIn, true);
    if (mods == Qt::KeypadModifier && key->key() == Qt::Key_Minus) return run(EditorButton::ZoomOut, true);
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
            case Qt::Key_G: return run(EditorButton::Grid, false);
            case Qt::Key_S: return run(EditorButton::Style, false);
            case Qt::Key_Z: return run(EditorButton::Undo, false);
            case Qt::Key_Y: return run(EditorButton::Redo, false);
            default: break;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Z)
        return run(EditorButton::Redo, false);
    return QDialog::eventFilter(watched, event);
}

void Editor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || closing_) return;
    AppState& s = ctx_.state;
    // The flag is used up by one activation, for example after a message set it in OnButton.
    if (s.skipNextActivation) {
        s.skipNextActivation = false;
        return;
    }
    PlaySound(ctx_, 2, false);
    PointAtDefaultButton(cBtn[int(EditorButton::Cancel)]);
}

}  // namespace bw

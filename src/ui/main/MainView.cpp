// The main window's view: the layout of the client area, the redraw of the view with its zoom,
// frame and stitch grid, the palette panel, the magnifying glass, the cross hair, the progress
// bar, and the pointer and click handling of these controls.
//
// The view keeps its drawn picture (state_.view); a pointer move only repaints the thin strips
// the cross hair leaves and enters and the glass, never the picture itself.
#include "ui/main/MainView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <cmath>
#include <cstring>

#include "base/Shared.h"
#include "image/Fabric.h"
#include "model/extras/Shortcuts.h"
#include "model/pattern/PatternModel.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/PixelTransfer.h"
#include "ui/main/ViewGeometry.h"

namespace bw {
namespace {

constexpr int GlassSize = 200;      // the glass is always drawn onto 200 x 200 px
constexpr int ProgressHeight = 17;  // px

// The frame strip when its file is missing: twelve copies of a plain moulding.
QImage PlainFrames() {
    QImage tile(FrameTileWidth, FrameTileHeight, QImage::Format_RGB32);
    tile.fill(QColor(0xEE, 0xEA, 0xE0));
    QPainter p(&tile);
    const QColor shades[] = {QColor(0x5A, 0x3D, 0x26), QColor(0x8A, 0x62, 0x3E), QColor(0x9C, 0x72, 0x4A),
                             QColor(0x7A, 0x55, 0x35), QColor(0x4A, 0x32, 0x1F)};
    // Nested rectangles: 26 px deep at the sides, 35 px at the top and bottom.
    for (int i = 0; i < 5; ++i) {
        const int dx = i * 26 / 5, dy = i * 35 / 5;
        p.fillRect(QRect(dx, dy, 151 - 2 * dx, FrameTileHeight - 2 * dy), shades[i]);
    }
    p.fillRect(QRect(26, 35, 99, 100), QColor(0xEE, 0xEA, 0xE0));
    p.end();
    QImage strip(FrameTileWidth * FrameCount, FrameTileHeight, QImage::Format_RGB32);
    QPainter s(&strip);
    for (int k = 0; k < FrameCount; ++k) s.drawImage(k * FrameTileWidth, 0, tile);
    return strip;
}

// Inverts the pixels of `image` in `r` (image coordinates, clipped), as drawing in invert mode
// does; inverting twice gives the pixels back.
void Invert(QImage& image, QRect r) {
    r &= image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) row[x] ^= 0x00FFFFFFu;
    }
}

}  // namespace

MainView::MainView(AppContext& ctx, QMainWindow& window) : ctx_(ctx), window_(window) {}

MainView::~MainView() = default;

int MainView::PxX(double twips) const { return TwipsToPx(twips, ctx_.state.twipsPerPixelX); }
int MainView::PxY(double twips) const { return TwipsToPx(twips, ctx_.state.twipsPerPixelY); }

// The window's background colour: the one its look gives the controls.
QColor MainView::Background() const { return client->palette().color(QPalette::Window); }

QImage MainView::BackgroundImage(QSize size) const {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Background());
    return image;
}

void MainView::Build() {
    client = new QWidget(&window_);
    client->setObjectName(QStringLiteral("client"));
    window_.setCentralWidget(client);

    auto label = [this](const QString& name, bool visible) {
        auto* l = new QLabel(client);
        l->setObjectName(name);
        l->setVisible(visible);
        return l;
    };
    for (int i = 0; i < 3; ++i) cD0Prv[i] = label(QStringLiteral("cD0Prv%1").arg(i), false);
    cD0Pal = new QListWidget(cD0Prv[2]);
    cD0Pal->setObjectName(QStringLiteral("cD0Pal"));
    SetTag(cD0Pal, QStringLiteral("+"));
    cD0Pal->move(PxX(450), 0);
    cD0Gls = label(QStringLiteral("cD0Gls"), false);
    cD0Gls->resize(200, 200);
    cD0GLF = new QListWidget(cD0Gls);
    cD0GLF->setObjectName(QStringLiteral("cD0GLF"));
    cD0GLF->setVisible(false);
    cD0Frm = label(QStringLiteral("cD0Frm"), false);
    cD0Frm->resize(PxX(3000), PxY(1125));
    for (int i = 0; i < 2; ++i) cD0Bar[i] = label(QStringLiteral("cD0Bar%1").arg(i), false);
    for (int i = 0; i < 2; ++i) eD0Lgd[i] = label(QStringLiteral("eD0Lgd%1").arg(i), false);
    eD0Lgd[0]->setText(QStringLiteral("<palette>"));
    eD0Lgd[1]->setText(QStringLiteral("<info>"));
    cD0Lgo = label(QStringLiteral("cD0Lgo"), true);
    cD0Cmt[0] = label(QStringLiteral("cD0Cmt0"), false);
    SetTag(cD0Cmt[0], QStringLiteral("0FFC"));

    client->setMouseTracking(true);
    client->installEventFilter(this);
    QLabel* view = cD0Prv[1];
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_OpaquePaintEvent);
    view->installEventFilter(this);
    cD0Gls->setMouseTracking(true);
    cD0Gls->setAttribute(Qt::WA_OpaquePaintEvent);  // its picture covers it
    cD0Gls->installEventFilter(this);
    cD0Gls->resize(PxX(3000), PxY(3000));
    cD0Frm->installEventFilter(this);
    cD0Prv[2]->installEventFilter(this);
    cD0Prv[2]->resize(PxX(3000), PxY(60));
    cD0Bar[1]->resize(cD0Bar[1]->width(), ProgressHeight);

    const int glfWidth = QFontMetrics(cD0GLF->font()).horizontalAdvance(QStringLiteral("10x")) + 28;
    cD0GLF->setGeometry(0, 0, glfWidth, GlassSize);
    cD0GLF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(cD0GLF, &QListWidget::itemClicked, this, [this] {
        PlaySound(ctx_, Sound::CommandStarts);
        ctx_.state.settings.magnifyIndex = cD0GLF->currentRow() + 1;
    });

    for (QLabel* legend : eD0Lgd) legend->setTextFormat(Qt::PlainText);
    PrepareSwatchList(cD0Pal, ctx_.state.twipsPerPixelY);
    connect(cD0Pal, &QListWidget::currentRowChanged, this, [this] {
        PlaySound(ctx_, Sound::CommandStarts);
        KeepRowInView(cD0Pal, ctx_.state.twipsPerPixelY);
    });
    state_.mainSwatches.surface = cD0Prv[2];
    state_.mainSwatches.list = cD0Pal;
    state_.realisticSwatch = [this](WindowColour c) { return RenderThreadSwatch(ctx_.state, c); };
    SetGlass(BackgroundImage(QSize(GlassSize, GlassSize)));
}

void MainView::FillMagnifierFactors() {
    for (int i = 0; i < 9; ++i) cD0GLF->addItem(QStringLiteral("%1x").arg(i + 2));
    cD0GLF->setCurrentRow(ctx_.state.settings.magnifyIndex - 1);
}

// The frame chooser: the twelve tiles in two rows of six.
void MainView::DrawFrameChooser() {
    const QSize size = cD0Frm->size().expandedTo(QSize(6, 2));
    QImage image = BackgroundImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double cellW = size.width() / 6.0, cellH = size.height() / 2.0;
    for (int k = 0; k < FrameCount; ++k) {
        const QRectF cell((k % 6) * cellW, (k / 6) * cellH, cellW, cellH);
        const QImage tile = state_.frames.copy(k * FrameTileWidth, 0, FrameTileWidth, FrameTileHeight);
        const double scale = std::min((cellW - 4) / FrameTileWidth, (cellH - 4) / FrameTileHeight);
        const QSizeF s(FrameTileWidth * scale, FrameTileHeight * scale);
        p.drawImage(QRectF(cell.center() - QPointF(s.width() / 2, s.height() / 2), s), tile);
    }
    p.end();
    cD0Frm->setPixmap(QPixmap::fromImage(image));
}

// What the view shows in `area` (view px): its picture with the inverting overlays. Parts of
// the area outside the view show the window background.
QImage MainView::ComposeView(const QRect& area) const {
    QImage out(area.size(), QImage::Format_RGB32);
    const QImage& view = state_.view;
    const QRect inside = area.intersected(view.rect());
    if (inside != area) out.fill(Background());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memcpy(out.scanLine(y - area.y()) + 4 * (inside.x() - area.x()), view.constScanLine(y) + 4 * inside.x(),
                    4 * static_cast<std::size_t>(inside.width()));
    const int x0 = state_.crossX, y0 = state_.crossY;
    if (x0 != -1) {
        const int angle = tool_ ? tool_->CrossHairAngle() : 0;
        if (angle == 0) {
            // A vertical and a horizontal line across the whole view; where they cross the
            // pixel is inverted twice.
            Invert(out, QRect(x0, 0, 1, view.height()).intersected(inside).translated(-area.topLeft()));
            Invert(out, QRect(0, y0, view.width(), 1).intersected(inside).translated(-area.topLeft()));
        } else {
            // The directions that become horizontal and vertical when the picture is turned by
            // the angle, and a chevron pointing to what becomes the top.
            QPainter p(&out);
            p.translate(-area.topLeft());
            p.setClipRect(inside);
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.setPen(QPen(Qt::black, 1));
            const double c = std::cos(angle * 0.01745329), s = std::sin(angle * 0.01745329);
            const double l = view.width() + view.height();
            p.drawLine(QPointF(x0 - l * c, y0 - l * s), QPointF(x0 + l * c, y0 + l * s));
            p.drawLine(QPointF(x0 + l * s, y0 - l * c), QPointF(x0 - l * s, y0 + l * c));
            const QPointF a(x0 - 32 * c, y0 - 32 * s), b(x0 + 32 * s, y0 - 32 * c), e(x0 + 32 * c, y0 + 32 * s);
            p.drawLine(a, b);
            p.drawLine(b, e);
        }
    }
    if (tool_) tool_->PaintOverlay(out, area);
    return out;
}

// Where the cross hair at its current position covers the view.
QRegion MainView::CrossHairRegion() const {
    const QRect all = cD0Prv[1]->rect();
    if (state_.crossX == -1) return {};
    if (tool_ && tool_->CrossHairAngle() != 0) return all;
    return QRegion(QRect(state_.crossX, 0, 1, all.height())) + QRegion(QRect(0, state_.crossY, all.width(), 1));
}

void MainView::SetGlass(QImage image) {
    state_.glass = std::move(image);
    cD0Gls->setPixmap(QPixmap::fromImage(state_.glass));
}

// The glass: the square of the view around the pointer, enlarged without smoothing.
void MainView::DrawMagnifier(float x, float y) {
    const Settings& st = ctx_.state.settings;
    const int a = MagnifierSpan(st.magnifyIndex);
    const QImage patch = ComposeView(QRect(MagnifierOrigin(x, y, st.magnifyIndex), QSize(a, a)));
    QImage glass(GlassSize, GlassSize, QImage::Format_RGB32);
    int columns[GlassSize];
    for (int gx = 0; gx < GlassSize; ++gx) columns[gx] = gx * a / GlassSize;
    for (int gy = 0; gy < GlassSize; ++gy) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(patch.constScanLine(gy * a / GlassSize));
        auto* dst = reinterpret_cast<std::uint32_t*>(glass.scanLine(gy));
        for (int gx = 0; gx < GlassSize; ++gx) dst[gx] = src[columns[gx]];
    }
    if (!st.crossHair) {
        // Without the cross hair a small cross marks the centre: two strokes 3 px wide.
        Invert(glass, QRect(90, 99, 20, 3));
        Invert(glass, QRect(99, 90, 3, 20));
    }
    SetGlass(std::move(glass));
}

void MainView::OnViewPointer(QPointF at) {
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    DrawCrossHair(x, y);
    if (ctx_.state.settings.magnifyingGlass) {
        cD0GLF->hide();
        DrawMagnifier(x, y);
    }
}

void MainView::OnFrameChooser(QPointF at) {
    AppState& s = ctx_.state;
    PlaySound(ctx_, Sound::CommandStarts);
    const int frame = FrameAt(at.x() * s.twipsPerPixelX, at.y() * s.twipsPerPixelY, cD0Frm->width() * s.twipsPerPixelX,
                              cD0Frm->height() * s.twipsPerPixelY);
    if (frame == s.settings.currentFrame) return;
    s.work.saved = false;
    s.settings.currentFrame = frame;
    LoadFrameTile();
    state_.skipListRefill = true;
    RedrawView();
    state_.skipListRefill = false;
}

// A click in the swatch strip selects the thread of that row.
void MainView::OnPaletteStrip(double y) {
    const int count = cD0Pal->count();
    if (count == 0) return;
    const double yTw = y * ctx_.state.twipsPerPixelY;
    const int row = Clamp(static_cast<int>(std::floor(yTw / 195)) + TopRow(cD0Pal), 0, count - 1);
    cD0Pal->setCurrentRow(row);
    cD0Pal->setFocus();
}

// The thread list filled again, keeping the selected row.
void MainView::RebuildPaletteList() {
    const int remembered = cD0Pal->currentRow();
    ShowThreadList();
    // Selecting a row counts as a click, whose sound is muted here.
    if (remembered >= 0 && remembered < cD0Pal->count() && remembered != cD0Pal->currentRow()) {
        ctx_.state.muteNextSound = true;
        cD0Pal->setCurrentRow(remembered);
    }
}

void MainView::DrawStitchGrid(QImage& view) const {
    const PixelBuffer& picture = ctx_.state.work.picture;
    QPainter p(&view);
    for (const GridLine& line : StitchGridLines(view.width(), view.height(), picture.width, picture.height)) {
        p.setPen(line.tenth ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
        if (line.vertical) p.drawLine(line.pos, line.start, line.pos, line.start + line.length - 1);
        else p.drawLine(line.start, line.pos, line.start + line.length - 1, line.pos);
    }
}

QPixmap MainView::ShownView() const { return cD0Prv[1] ? cD0Prv[1]->pixmap() : QPixmap(); }

void MainView::SetTool(std::unique_ptr<Tool> tool) {
    if (tool_) tool_->Deactivate();
    tool_ = std::move(tool);
    if (tool_) tool_->Activate();
}

void MainView::RepaintView(const QRect& area) {
    QLabel* view = cD0Prv[1];
    if (area.isEmpty()) view->update();
    else view->update(area);
}

QSize MainView::ViewSize() const { return cD0Prv[1]->size(); }

void MainView::SetMagnifier(int magnifyIndex) {
    ctx_.state.settings.magnifyIndex = Clamp(magnifyIndex, 1, 9);
    cD0GLF->setCurrentRow(ctx_.state.settings.magnifyIndex - 1);
}

QWidget* MainView::OwnerWidget() { return &window_; }

void MainView::SetSwatchSlot(int slot, SwatchList* list) {
    if (slot >= 1 && slot < static_cast<int>(state_.swatchLists.size())) state_.swatchLists[slot] = list;
}

SwatchList* MainView::SwatchSlot(int slot) const {
    if (slot >= 1 && slot < static_cast<int>(state_.swatchLists.size())) return state_.swatchLists[slot];
    return nullptr;
}

int MainView::SelectedThreadRow() const { return cD0Pal->currentRow(); }

void MainView::SelectThreadRow(int row) {
    if (row < 0 || row >= cD0Pal->count() || row == cD0Pal->currentRow()) return;
    ctx_.state.muteNextSound = true;
    cD0Pal->setCurrentRow(row);
}

void MainView::RedrawSwatchesAfresh() { state_.mainSwatches.column.topRow = -1; }

void MainView::ClearGlass() { SetGlass(BackgroundImage(QSize(GlassSize, GlassSize))); }

void MainView::ClearSwatchColumn() {
    state_.mainSwatches.column = SwatchColumn();
    cD0Prv[2]->clear();
}

long long MainView::SelectedThreadColour() const {
    const QListWidgetItem* item = cD0Pal->currentItem();
    if (!item || !cD0Pal->isVisibleTo(&window_) || cD0Prv[2]->isHidden()) return -1;
    bool ok = false;
    const long long c = item->data(ThreadColourRole).toLongLong(&ok);
    return ok ? c : -1;
}

void MainView::DrawWelcomePanel() {
    bw::DrawWelcomePanel(cD0Lgo, ctx_.state);
    LayoutMainWindow();
}

void MainView::HideWelcomePanel() { cD0Lgo->hide(); }

bool MainView::WelcomePanelShown() const { return cD0Lgo->isVisible(); }

void MainView::LayoutMainWindow() {
    if (!client || state_.resizing || window_.isMinimized()) return;
    AppState& s = ctx_.state;
    const double tx = s.twipsPerPixelX, ty = s.twipsPerPixelY;

    // Keep the window within its size limits and on the work area (start-up places it itself).
    if (loaded_ && !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const ScreenGeometry& sc = s.screen;
        const QRect frame = window_.frameGeometry();
        const int width = Clamp(static_cast<int>(frame.width() * tx), sc.designWidth, sc.screenWidth);
        const int height = Clamp(static_cast<int>(frame.height() * ty), sc.designHeight, sc.screenHeight);
        const QRect wa = sc.workArea;
        const int left = Clamp(static_cast<int>(frame.x() * tx), wa.x(), wa.x() + wa.width() - width);
        const int top = Clamp(static_cast<int>(frame.y() * ty), wa.y(), wa.y() + wa.height() - height);
        const QRect wanted(PxX(left), PxY(top), PxX(width), PxY(height));
        if (wanted != frame) {
            state_.resizing = true;
            window_.move(wanted.topLeft());
            window_.resize(wanted.size() - (frame.size() - window_.size()));
            // The client area follows the window when its layout runs, which Qt leaves for the
            // event loop: the view below and every redraw until then would measure the old one.
            if (QLayout* layout = window_.layout()) {
                layout->invalidate();
                layout->activate();
            }
            state_.resizing = false;
        }
    }
    // The background for the new size, before the panels copy their part of it.
    PaintWindowBackground(&window_, ctx_.state);

    const int cw = client->width(), ch = client->height();
    cD0Cmt[0]->setGeometry(0, 0, cw, cD0Cmt[0]->height());
    cD0Lgo->move((cw - cD0Lgo->width()) / 2, (ch - cD0Lgo->height()) / 2);
    cD0Bar[1]->setGeometry(0, ch - PxY(255), cw, ProgressHeight);

    QImage gradient(std::max(1, cw), ProgressHeight, QImage::Format_RGB32);
    for (int i = 0; i < ProgressHeight; ++i) {
        const QRgb c = qRgb(255 - 20 * std::abs(i - 8), 95, 95);
        std::fill_n(reinterpret_cast<QRgb*>(gradient.scanLine(i)), gradient.width(), c);
    }
    state_.gradient = gradient;
    cD0Bar[0]->setPixmap(QPixmap::fromImage(gradient));
    cD0Bar[0]->resize(gradient.size());

    const double cwTw = cw * tx;
    const int column = PxX(cwTw - 3000 - 300);
    const int t0 = tool_ ? 600 : 300;
    cD0Gls->move(column, PxY(t0));
    const int panelTop = PxY(t0 + (s.settings.magnifyingGlass ? 3300 : 0));
    cD0Prv[2]->setGeometry(column, panelTop, PxX(3000), cD0Prv[2]->height());
    eD0Lgd[0]->setGeometry(column, panelTop + cD0Prv[2]->height() + PxY(30), PxX(3000), eD0Lgd[0]->height());
    if (tool_) {
        tool_->WindowResized();
        tool_->Relayout(1.0f);
    }
    RedrawView();
}

void MainView::RedrawView() {
    if (!client || !toolsMenu_) return;
    AppState& s = ctx_.state;
    const Settings& st = s.settings;
    // The Tools menu is there while a picture is.
    toolsMenu_->setVisible(!s.work.picturePath.isEmpty());
    // Restoring a minimized window brings no resize to draw the view again, so a minimized
    // window keeps its view as it is.
    if (window_.isMinimized()) return;
    cD0Bar[1]->hide();
    cD0Prv[1]->hide();
    state_.crossX = -1;

    // The hidden working surface is as large as the picture, whoever changed it.
    if (cD0Prv[0]->size() != QSize(s.work.picture.width, s.work.picture.height))
        cD0Prv[0]->resize(s.work.picture.width, s.work.picture.height);
    const bool loaded = !s.work.picturePath.isEmpty() && !s.work.picture.Empty();
    if (!loaded) {
        for (QWidget* w : {static_cast<QWidget*>(eD0Lgd[0]), static_cast<QWidget*>(eD0Lgd[1]),
                           static_cast<QWidget*>(cD0Prv[2]), static_cast<QWidget*>(cD0Frm)})
            w->hide();
        return;
    }

    const bool converted = s.work.pattern.IsConverted();
    ViewLayoutInput in;
    in.clientWidth = client->width();
    in.clientHeight = client->height();
    in.twipsPerPixelX = s.twipsPerPixelX;
    in.twipsPerPixelY = s.twipsPerPixelY;
    in.selectionTool = tool_ != nullptr;
    in.magnifier = st.magnifyingGlass;
    in.converted = converted;
    in.pictureWidth = s.work.picture.width;
    in.pictureHeight = s.work.picture.height;
    in.zoom = st.displayZoom;
    const ViewLayout layout = LayoutView(in);
    state_.DisplayScale = layout.displayScale;

    cD0Gls->move(layout.columnLeft, layout.glassTop);
    cD0Prv[2]->move(layout.columnLeft, layout.panelTop);
    cD0Prv[1]->setGeometry(layout.view);

    // The picture, stretched without smoothing, inside the frame.
    QImage view(layout.view.size(), QImage::Format_RGB32);
    if (converted) view.fill(Qt::black);
    StretchInto(view, layout.picture, s.work.picture);
    if (converted) {
        if (state_.frameTile.isNull()) LoadFrameTile();
        QPainter p(&view);
        for (const FramePiece& piece : FramePieces(view.width(), view.height()))
            p.drawImage(piece.at, state_.frameTile, piece.source);
    }

    // Threads, not picture colours: several colours may share one thread, which the list and
    // the legend show once.
    const int threadCount = s.work.model.ThreadCount() > 0 ? s.work.model.ThreadCount() : s.work.pattern.ColourCount;

    // The palette panel and the frame chooser.
    const double chTw = client->height() * s.twipsPerPixelY;
    const int threads = converted ? threadCount : 0;
    const int rows =
        PaletteRows(threads, chTw, layout.panelTop * s.twipsPerPixelY, cD0Frm->height() * s.twipsPerPixelY);
    state_.paletteRows = rows;
    state_.mainSwatches.rows = rows;
    const int panelHeight = PxY(rows * 195 + 60);
    cD0Prv[2]->resize(PxX(3000), panelHeight);
    cD0Pal->setGeometry(PxX(450), 0, PxX(2550), panelHeight);
    eD0Lgd[0]->move(layout.columnLeft, layout.panelTop + panelHeight + PxY(30));
    cD0Frm->move(layout.columnLeft, client->height() - PxY(300) - cD0Frm->height());
    if (!state_.skipListRefill) state_.mainSwatches.column.topRow = -1;
    // A label shows "&" as it stands.
    eD0Lgd[0]->setText(s.work.pattern.PaletteName);
    eD0Lgd[0]->adjustSize();
    eD0Lgd[0]->resize(std::max(eD0Lgd[0]->width(), PxX(3000)), eD0Lgd[0]->height());
    eD0Lgd[0]->setVisible(converted);

    // The legend under the view.
    eD0Lgd[1]->setText(
        converted ? s.catalog.LookupText(0x2005, {QString::number(s.work.picture.width),
                                                  QString::number(s.work.picture.height), QString::number(threadCount)})
                  : s.catalog.LookupText(
                        0x2004, {QString::number(s.work.picture.width), QString::number(s.work.picture.height)}));
    eD0Lgd[1]->adjustSize();
    eD0Lgd[1]->move(layout.view.x() + (layout.view.width() - eD0Lgd[1]->width()) / 2,
                    layout.view.y() + layout.view.height() + PxY(30));
    eD0Lgd[1]->show();
    cD0Prv[2]->setVisible(converted);
    cD0Frm->setVisible(converted);

    // A selection follows the picture's new scale.
    if (!converted && tool_) tool_->Relayout(state_.DisplayScale / state_.previousScale);

    if (converted) {
        if (!state_.skipListRefill) RebuildPaletteList();
        if (st.showGrid) DrawStitchGrid(view);
    }

    // Fabric is shown as fabric, so the user sees what stays bare; saving the framed view keeps
    // the marker colour, which the label's picture holds.
    QImage saved;
    if (HasFabric(s.work.picture)) {
        saved = view;
        PaintFabric(view, layout.picture);
    }
    state_.view = std::move(view);
    // The label's picture is what saving the framed view reads.
    cD0Prv[1]->setPixmap(QPixmap::fromImage(saved.isNull() ? state_.view : saved));
    state_.previousScale = state_.DisplayScale;
    cD0Prv[1]->show();
    cD0Prv[1]->update();
    window_.update();
}

void MainView::ShowProgress(float fraction) {
    QLabel* bar = cD0Bar[1];
    if (bar->isHidden()) {
        state_.bar = BackgroundImage(bar->size());
        bar->setPixmap(QPixmap::fromImage(state_.bar));
        state_.lastProgressWidth = -1;
        bar->show();
        return;
    }
    int width = 0;
    if (!AdvanceProgress(state_.lastProgressWidth, fraction, state_.gradient.width(), width)) return;
    if (state_.bar.size() != bar->size()) state_.bar = BackgroundImage(bar->size());
    QPainter p(&state_.bar);
    p.drawImage(QPoint(0, 0), state_.gradient, QRect(0, 0, width, ProgressHeight));
    p.end();
    bar->setPixmap(QPixmap::fromImage(state_.bar));
    // Let the window repaint, but keep clicks and keys for after the operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainView::HideProgress() { cD0Bar[1]->hide(); }

void MainView::DrawCrossHair(float x, float y) {
    if (!ctx_.state.settings.crossHair) return;
    QLabel* view = cD0Prv[1];
    if (state_.crossX != -1) {
        view->update(CrossHairRegion());
        state_.crossX = -1;
    }
    if (x != -1) {
        state_.crossX = static_cast<int>(std::nearbyint(x));
        state_.crossY = static_cast<int>(std::nearbyint(y));
        view->update(CrossHairRegion());
    }
}

void MainView::ClearViewOverlays() {
    if (ctx_.state.settings.magnifyingGlass) {
        cD0GLF->hide();
        SetGlass(BackgroundImage(QSize(GlassSize, GlassSize)));
    }
    DrawCrossHair(-1, 0);
    if (tool_) tool_->ClearOverlay();
}

// Bare fabric as the view shows it: the pattern editor's fabric ("Palettes/_Fabric.bmp"), or a
// light checker without it.
const QImage& MainView::FabricTile() {
    if (state_.fabric.isNull()) {
        QImage tile(ctx_.state.folders.Sub(QStringLiteral("Palettes")) + QStringLiteral("/_Fabric.bmp"));
        if (tile.isNull()) {
            tile = QImage(16, 16, QImage::Format_RGB32);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) tile.setPixel(x, y, (x < 8) == (y < 8) ? 0xFFFFFFFF : 0xFFE4E4E4);
        }
        state_.fabric = tile.convertToFormat(QImage::Format_RGB32);
    }
    return state_.fabric;
}

// Every fabric pixel of the picture's part of the view shows the fabric, laid from the
// picture's top-left corner; grid lines drawn over it stay.
void MainView::PaintFabric(QImage& view, const QRect& picture) {
    const QImage& tile = FabricTile();
    const QRect area = picture.intersected(view.rect());
    constexpr QRgb Marker = 0xFF000000u | BackgroundMarker;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(view.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine((y - picture.y()) % tile.height()));
        for (int x = area.left(); x <= area.right(); ++x)
            if (row[x] == Marker) row[x] = from[(x - picture.x()) % tile.width()];
    }
}

void MainView::LoadFrameTile() {
    if (state_.frames.isNull()) {
        // The frame strip is program data, "Tables/Frames.bmp" (made at build time by
        // tools/make_frames); without it every frame is plain.
        QImage strip(ctx_.state.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/Frames.bmp"));
        if (strip.width() < FrameTileWidth * FrameCount || strip.height() < FrameTileHeight) strip = PlainFrames();
        state_.frames = strip.convertToFormat(QImage::Format_RGB32);
    }
    const int k = Clamp(ctx_.state.settings.currentFrame, 0, FrameCount - 1);
    state_.frameTile = state_.frames.copy(k * FrameTileWidth, 0, FrameTileWidth, FrameTileHeight);
    DrawFrameChooser();
}

void MainView::ShowThreadList() {
    const PatternState& p = ctx_.state.work.pattern;
    {
        // Emptying the list is no click on it.
        const QSignalBlocker quiet(cD0Pal);
        cD0Pal->clear();
    }
    const QFontMetrics metrics(window_.font());
    int widest = 0;
    // Picture colours sharing one thread give one row, as in the pattern model.
    for (const ThreadListItem& row : ThreadListItems(p)) {
        auto* item = new QListWidgetItem(row.text, cD0Pal);
        item->setData(ThreadColourRole, static_cast<qlonglong>(row.colour));
        widest = std::max(widest, metrics.horizontalAdvance(row.text.section(QLatin1Char('\t'), 0, 0)));
    }
    SetListTabStop(cD0Pal, widest, metrics.horizontalAdvance(QLatin1Char(' ')));
    if (cD0Pal->count() > 0) {
        ctx_.state.muteNextSound = true;
        cD0Pal->setCurrentRow(0);
    }
}

void MainView::UpdateOverlays() {
    const bool glass = ctx_.state.settings.magnifyingGlass && !cD0Prv[1]->isHidden();
    if (cD0Gls->isHidden() == glass) cD0Gls->setVisible(glass);

    QWidget* active = QApplication::activeWindow();
    if (active && active != &window_) DrawCrossHair(-1, 0);

    // The step replay shows its label while it runs.
    const bool replay = ctx_.state.replayRunning;
    if (cD0Cmt[0]->isHidden() == replay) {
        cD0Cmt[0]->setVisible(replay);
        if (replay) cD0Cmt[0]->raise();
    }
}

void MainView::UpdateSwatches() {
    const AppState& s = ctx_.state;
    const RealisticSwatch realistic = s.settings.realisticView ? state_.realisticSwatch : RealisticSwatch();
    if (s.work.pattern.IsConverted())
        UpdateSwatchList(state_.mainSwatches, 0, s.twipsPerPixelX, s.twipsPerPixelY, realistic);
    for (int slot = 1; slot < static_cast<int>(state_.swatchLists.size()); ++slot)
        if (SwatchList* list = state_.swatchLists[slot])
            UpdateSwatchList(*list, slot, s.twipsPerPixelX, s.twipsPerPixelY, realistic);
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == cD0Prv[1]) {
        switch (type) {
            case QEvent::Paint: {
                QPainter p(cD0Prv[1]);
                for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                    p.drawImage(r.topLeft(), ComposeView(r));
                return true;
            }
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                OnViewPointer(mouse->position());
                if (tool_) tool_->Move(mouse->position(), mouse->buttons());
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (!tool_) {
                    if (type == QEvent::MouseButtonPress && shortcut_) {
                        // Shift 1, Ctrl 2, Alt 4; left 1, right 2, middle 4.
                        const Qt::KeyboardModifiers m = mouse->modifiers();
                        const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                          (m & Qt::AltModifier ? 4 : 0);
                        const Qt::MouseButton b = mouse->button();
                        const int button = b == Qt::LeftButton     ? 1
                                           : b == Qt::RightButton  ? 2
                                           : b == Qt::MiddleButton ? 4
                                                                   : 0;
                        if (const int slot = ShortcutSlot(shift, button)) {
                            shortcut_(slot);
                            return true;
                        }
                    }
                    break;
                }
                pressModifiers_ = mouse->modifiers();
                return type == QEvent::MouseButtonPress ? tool_->Press(mouse->position(), mouse->button())
                                                        : tool_->Release(mouse->position(), mouse->button());
            }
            case QEvent::Leave:
            case QEvent::FocusOut: ClearViewOverlays(); break;
            default: break;
        }
    } else if (watched == client) {
        // The pointer over the window background has left the view.
        if (type == QEvent::MouseMove) ClearViewOverlays();
    } else if (watched == cD0Gls) {
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            cD0GLF->show();
            return type == QEvent::MouseMove;
        }
    } else if (watched == cD0Frm) {
        if (type == QEvent::MouseButtonPress) {
            OnFrameChooser(static_cast<QMouseEvent*>(event)->position());
            return true;
        }
    } else if (watched == cD0Prv[2]) {
        // The row is chosen where the button went down, once every button is up again.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) {
            cD0Prv[2]->setProperty("bwPressY", mouse->position().y());
            return true;
        }
        if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) {
            const QVariant y = cD0Prv[2]->property("bwPressY");
            if (y.isValid()) OnPaletteStrip(y.toDouble());
            cD0Prv[2]->setProperty("bwPressY", QVariant());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace bw

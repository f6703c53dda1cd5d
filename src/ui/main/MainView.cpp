// The main window's view: the layout of the client area, the redraw of the view with its zoom,
// frame and stitch grid, the palette panel, the magnifying glass, the cross hair, the progress
// bar, and the pointer and click handling of these controls.
//
// The view keeps its drawn picture (viewState.view); a pointer move only repaints the thin
// strips the cross hair leaves and enters and the glass, never the picture itself.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstring>

#include "model/work/AppState.h"
#include "ui/main/Main.h"
#include "base/Shared.h"
#include "ui/common/SwatchWidgets.h"
#include "ui/main/PixelTransfer.h"
#include "ui/main/ViewGeometry.h"

namespace bw {
namespace {

constexpr int GlassSize = 200;     // the glass is always drawn onto 200 x 200 px
constexpr int ProgressHeight = 17;  // px

// The selection tools plug in here: the active tool (0 none, 1 free hand, 2 rectangle,
// 3 ellipse, 99 shape, 999 rotation) and the angle of the rotation selection.
int ActiveTool(Main&) { return 0; }
int RotationAngle(Main&) { return 0; }

int ToPxX(Main& m, double twips) { return TwipsToPx(twips, m.Context().state.twipsPerPixelX); }
int ToPxY(Main& m, double twips) { return TwipsToPx(twips, m.Context().state.twipsPerPixelY); }

// The window background under a control, until the window textures paint it: a plain fill.
QColor Background(Main& m) { return m.client->palette().color(QPalette::Window); }

QImage BackgroundImage(Main& m, QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Background(m));
    return image;
}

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

// The frame chooser: the twelve tiles in two rows of six.
void DrawFrameChooser(Main& m) {
    const QSize size = m.cD0Frm->size().expandedTo(QSize(6, 2));
    QImage image = BackgroundImage(m, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double cellW = size.width() / 6.0, cellH = size.height() / 2.0;
    for (int k = 0; k < FrameCount; ++k) {
        const QRectF cell((k % 6) * cellW, (k / 6) * cellH, cellW, cellH);
        const QImage tile = m.viewState.frames.copy(k * FrameTileWidth, 0, FrameTileWidth, FrameTileHeight);
        const double scale = std::min((cellW - 4) / FrameTileWidth, (cellH - 4) / FrameTileHeight);
        const QSizeF s(FrameTileWidth * scale, FrameTileHeight * scale);
        p.drawImage(QRectF(cell.center() - QPointF(s.width() / 2, s.height() / 2), s), tile);
    }
    p.end();
    m.cD0Frm->setPixmap(QPixmap::fromImage(image));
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

// What the view shows in `area` (view px): its picture with the inverting overlays. Parts of
// the area outside the view show the window background.
QImage ComposeView(Main& m, const QRect& area) {
    QImage out(area.size(), QImage::Format_RGB32);
    const QImage& view = m.viewState.view;
    const QRect inside = area.intersected(view.rect());
    if (inside != area) out.fill(Background(m));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memcpy(out.scanLine(y - area.y()) + 4 * (inside.x() - area.x()), view.constScanLine(y) + 4 * inside.x(),
                    4 * static_cast<std::size_t>(inside.width()));
    const int x0 = m.viewState.crossX, y0 = m.viewState.crossY;
    if (x0 != -1) {
        const int angle = RotationAngle(m);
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
    // The selection tools draw their rubber band here.
    return out;
}

// Where the cross hair at its current position covers the view.
QRegion CrossHairRegion(Main& m) {
    const QRect all = m.cD0Prv[1]->rect();
    if (m.viewState.crossX == -1) return {};
    if (RotationAngle(m) != 0) return all;
    return QRegion(QRect(m.viewState.crossX, 0, 1, all.height())) + QRegion(QRect(0, m.viewState.crossY, all.width(), 1));
}

void SetGlass(Main& m, QImage image) {
    m.viewState.glass = std::move(image);
    m.cD0Gls->setPixmap(QPixmap::fromImage(m.viewState.glass));
}

// The glass: the square of the view around the pointer, enlarged without smoothing.
void DrawMagnifier(Main& m, float x, float y) {
    const Settings& st = m.Context().state.settings;
    const int a = MagnifierSpan(st.magnifyIndex);
    const QImage patch = ComposeView(m, QRect(MagnifierOrigin(x, y, st.magnifyIndex), QSize(a, a)));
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
    SetGlass(m, std::move(glass));
}

void OnViewPointer(Main& m, QPointF at) {
    const auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    m.DrawCrossHair(x, y);
    // The selection tools draw their rubber band to the pointer here.
    if (m.Context().state.settings.magnifyingGlass) {
        m.cD0GLF->hide();
        DrawMagnifier(m, x, y);
    }
}

void OnFrameChooser(Main& m, QPointF at) {
    AppState& s = m.Context().state;
    PlaySound(m.Context(), 1, true);
    const int frame = FrameAt(at.x() * s.twipsPerPixelX, at.y() * s.twipsPerPixelY, m.cD0Frm->width() * s.twipsPerPixelX,
                              m.cD0Frm->height() * s.twipsPerPixelY);
    if (frame == s.settings.currentFrame) return;
    s.work.saved = false;
    s.settings.currentFrame = frame;
    m.LoadFrameTile();
    m.viewState.skipListRefill = true;
    m.RedrawView();
    m.viewState.skipListRefill = false;
}

// A click in the swatch strip selects the thread of that row.
void OnPaletteStrip(Main& m, double y) {
    QListWidget* list = m.cD0Pal;
    const int count = list->count();
    if (count == 0) return;
    const double yTw = y * m.Context().state.twipsPerPixelY;
    const int row = Clamp(static_cast<int>(std::floor(yTw / 195)) + TopRow(list), 0, count - 1);
    list->setCurrentRow(row);
    list->setFocus();
}

// The thread list filled again, keeping the selected row.
void RebuildPaletteList(Main& m) {
    QListWidget* list = m.cD0Pal;
    const int remembered = list->currentRow();
    m.ShowThreadList();
    // Selecting a row counts as a click, whose sound is muted here.
    if (remembered >= 0 && remembered < list->count() && remembered != list->currentRow()) {
        m.Context().state.muteNextSound = true;
        list->setCurrentRow(remembered);
    }
}

void DrawStitchGrid(Main& m, QImage& view) {
    const PixelBuffer& picture = m.Context().state.work.picture;
    QPainter p(&view);
    for (const GridLine& line : StitchGridLines(view.width(), view.height(), picture.width, picture.height)) {
        p.setPen(line.tenth ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
        if (line.vertical) p.drawLine(line.pos, line.start, line.pos, line.start + line.length - 1);
        else p.drawLine(line.start, line.pos, line.start + line.length - 1, line.pos);
    }
}

}  // namespace

void Main::PrepareView() {
    client->setMouseTracking(true);
    client->installEventFilter(this);
    QLabel* view = cD0Prv[1];
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_OpaquePaintEvent);
    view->installEventFilter(this);
    cD0Gls->setMouseTracking(true);
    cD0Gls->setAttribute(Qt::WA_OpaquePaintEvent);  // its picture covers it
    cD0Gls->installEventFilter(this);
    cD0Gls->resize(ToPxX(*this, 3000), ToPxY(*this, 3000));
    cD0Frm->installEventFilter(this);
    cD0Prv[2]->installEventFilter(this);
    cD0Prv[2]->resize(ToPxX(*this, 3000), ToPxY(*this, 60));
    cD0Bar[1]->resize(cD0Bar[1]->width(), ProgressHeight);

    const int glfWidth = QFontMetrics(cD0GLF->font()).horizontalAdvance(QStringLiteral("10x")) + 28;
    cD0GLF->setGeometry(0, 0, glfWidth, GlassSize);
    cD0GLF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(cD0GLF, &QListWidget::itemClicked, this, [this] {
        PlaySound(ctx_, 1, true);
        ctx_.state.settings.magnifyIndex = cD0GLF->currentRow() + 1;
    });

    for (QLabel* legend : eD0Lgd) legend->setTextFormat(Qt::PlainText);
    PrepareSwatchList(cD0Pal, ctx_.state.twipsPerPixelY);
    connect(cD0Pal, &QListWidget::currentRowChanged, this, [this] {
        PlaySound(ctx_, 1, true);
        KeepRowInView(cD0Pal, ctx_.state.twipsPerPixelY);
    });
    viewState.mainSwatches.surface = cD0Prv[2];
    viewState.mainSwatches.list = cD0Pal;
    SetGlass(*this, BackgroundImage(*this, QSize(GlassSize, GlassSize)));
}

PixelBuffer Main::ReadPixels() const { return ctx_.state.work.picture; }

void Main::WritePixels(PixelBuffer pixels) {
    ctx_.state.work.picture = std::move(pixels);
    cD0Prv[0]->resize(ctx_.state.work.picture.width, ctx_.state.work.picture.height);
}

void Main::LayoutMainWindow() {
    if (!client || viewState.resizing || isMinimized()) return;
    AppState& s = ctx_.state;
    const double tx = s.twipsPerPixelX, ty = s.twipsPerPixelY;

    // Keep the window within its size limits and on the work area (start-up places it itself).
    if (loaded_ && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const ScreenGeometry& sc = s.screen;
        const QRect frame = frameGeometry();
        const int width = Clamp(static_cast<int>(frame.width() * tx), sc.designWidth, sc.screenWidth);
        const int height = Clamp(static_cast<int>(frame.height() * ty), sc.designHeight, sc.screenHeight);
        const QRect wa = sc.workArea;
        const int left = Clamp(static_cast<int>(frame.x() * tx), wa.x(), wa.x() + wa.width() - width);
        const int top = Clamp(static_cast<int>(frame.y() * ty), wa.y(), wa.y() + wa.height() - height);
        const QRect wanted(ToPxX(*this, left), ToPxY(*this, top), ToPxX(*this, width), ToPxY(*this, height));
        if (wanted != frame) {
            viewState.resizing = true;
            move(wanted.topLeft());
            resize(wanted.size() - (frame.size() - size()));
            viewState.resizing = false;
        }
    }
    // The window textures repaint the window background here.

    const int cw = client->width(), ch = client->height();
    cD0Cmt[0]->setGeometry(0, 0, cw, cD0Cmt[0]->height());
    cD0Lgo->move((cw - cD0Lgo->width()) / 2, (ch - cD0Lgo->height()) / 2);
    cD0Bar[1]->setGeometry(0, ch - ToPxY(*this, 255), cw, ProgressHeight);

    QImage gradient(std::max(1, cw), ProgressHeight, QImage::Format_RGB32);
    for (int i = 0; i < ProgressHeight; ++i) {
        const QRgb c = qRgb(255 - 20 * std::abs(i - 8), 95, 95);
        std::fill_n(reinterpret_cast<QRgb*>(gradient.scanLine(i)), gradient.width(), c);
    }
    viewState.gradient = gradient;
    cD0Bar[0]->setPixmap(QPixmap::fromImage(gradient));
    cD0Bar[0]->resize(gradient.size());

    const double cwTw = cw * tx;
    const int column = ToPxX(*this, cwTw - 3000 - 300);
    const int t0 = ActiveTool(*this) != 0 ? 600 : 300;
    cD0Gls->move(column, ToPxY(*this, t0));
    const int panelTop = ToPxY(*this, t0 + (s.settings.magnifyingGlass ? 3300 : 0));
    cD0Prv[2]->setGeometry(column, panelTop, ToPxX(*this, 3000), cD0Prv[2]->height());
    eD0Lgd[0]->setGeometry(column, panelTop + cD0Prv[2]->height() + ToPxY(*this, 30), ToPxX(*this, 3000), eD0Lgd[0]->height());
    // The selection tools lay out their panel again here.
    RedrawView();
}

void Main::RedrawView() {
    if (!client || !m_Tools) return;
    AppState& s = ctx_.state;
    const Settings& st = s.settings;
    m_Tools->menuAction()->setVisible(!s.work.picturePath.isEmpty());
    // Restoring a minimized window brings no resize to draw the view again, so a minimized
    // window keeps its view as it is.
    if (isMinimized()) return;
    cD0Bar[1]->hide();
    cD0Prv[1]->hide();
    viewState.crossX = -1;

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
    in.selectionTool = ActiveTool(*this) != 0;
    in.magnifier = st.magnifyingGlass;
    in.converted = converted;
    in.pictureWidth = s.work.picture.width;
    in.pictureHeight = s.work.picture.height;
    in.zoom = st.displayZoom;
    const ViewLayout layout = LayoutView(in);
    viewState.DisplayScale = layout.displayScale;

    cD0Gls->move(layout.columnLeft, layout.glassTop);
    cD0Prv[2]->move(layout.columnLeft, layout.panelTop);
    cD0Prv[1]->setGeometry(layout.view);

    // The picture, stretched without smoothing, inside the frame.
    QImage view(layout.view.size(), QImage::Format_RGB32);
    if (converted) view.fill(Qt::black);
    StretchInto(view, layout.picture, s.work.picture);
    if (converted) {
        if (viewState.frameTile.isNull()) LoadFrameTile();
        QPainter p(&view);
        for (const FramePiece& piece : FramePieces(view.width(), view.height()))
            p.drawImage(piece.at, viewState.frameTile, piece.source);
    }

    // Threads, not picture colours: several colours may share one thread, which the list and
    // the legend show once.
    const int threadCount = s.work.model.ThreadCount() > 0 ? s.work.model.ThreadCount() : s.work.pattern.ColourCount;

    // The palette panel and the frame chooser.
    const double chTw = client->height() * s.twipsPerPixelY;
    const int threads = converted ? threadCount : 0;
    const int rows = PaletteRows(threads, chTw, layout.panelTop * s.twipsPerPixelY, cD0Frm->height() * s.twipsPerPixelY);
    viewState.paletteRows = rows;
    viewState.mainSwatches.rows = rows;
    const int panelHeight = ToPxY(*this, rows * 195 + 60);
    cD0Prv[2]->resize(ToPxX(*this, 3000), panelHeight);
    cD0Pal->setGeometry(ToPxX(*this, 450), 0, ToPxX(*this, 2550), panelHeight);
    eD0Lgd[0]->move(layout.columnLeft, layout.panelTop + panelHeight + ToPxY(*this, 30));
    cD0Frm->move(layout.columnLeft, client->height() - ToPxY(*this, 300) - cD0Frm->height());
    if (!viewState.skipListRefill) viewState.mainSwatches.column.topRow = -1;
    // A label shows "&" as it stands.
    eD0Lgd[0]->setText(s.work.pattern.PaletteName);
    eD0Lgd[0]->adjustSize();
    eD0Lgd[0]->resize(std::max(eD0Lgd[0]->width(), ToPxX(*this, 3000)), eD0Lgd[0]->height());
    eD0Lgd[0]->setVisible(converted);

    // The legend under the view.
    eD0Lgd[1]->setText(converted ? s.catalog.LookupText(0x2005, {QString::number(s.work.picture.width), QString::number(s.work.picture.height),
                                                                QString::number(threadCount)})
                                 : s.catalog.LookupText(0x2004, {QString::number(s.work.picture.width), QString::number(s.work.picture.height)}));
    eD0Lgd[1]->adjustSize();
    eD0Lgd[1]->move(layout.view.x() + (layout.view.width() - eD0Lgd[1]->width()) / 2,
                    layout.view.y() + layout.view.height() + ToPxY(*this, 30));
    eD0Lgd[1]->show();
    cD0Prv[2]->setVisible(converted);
    cD0Frm->setVisible(converted);

    // The selection tools rescale their points by DisplayScale / previousScale and draw the
    // selection again here.

    if (converted) {
        if (!viewState.skipListRefill) RebuildPaletteList(*this);
        if (st.showGrid) DrawStitchGrid(*this, view);
    }

    viewState.view = std::move(view);
    // The label's picture is what saving the framed view reads.
    cD0Prv[1]->setPixmap(QPixmap::fromImage(viewState.view));
    viewState.previousScale = viewState.DisplayScale;
    cD0Prv[1]->show();
    cD0Prv[1]->update();
    update();
}

void Main::ShowProgress(float fraction) {
    QLabel* bar = cD0Bar[1];
    if (bar->isHidden()) {
        viewState.bar = BackgroundImage(*this, bar->size());
        bar->setPixmap(QPixmap::fromImage(viewState.bar));
        viewState.lastProgressWidth = -1;
        bar->show();
        return;
    }
    int width = 0;
    if (!AdvanceProgress(viewState.lastProgressWidth, fraction, viewState.gradient.width(), width)) return;
    if (viewState.bar.size() != bar->size()) viewState.bar = BackgroundImage(*this, bar->size());
    QPainter p(&viewState.bar);
    p.drawImage(QPoint(0, 0), viewState.gradient, QRect(0, 0, width, ProgressHeight));
    p.end();
    bar->setPixmap(QPixmap::fromImage(viewState.bar));
    // Let the window repaint, but keep clicks and keys for after the operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Main::DrawCrossHair(float x, float y) {
    if (!ctx_.state.settings.crossHair) return;
    QLabel* view = cD0Prv[1];
    if (viewState.crossX != -1) {
        view->update(CrossHairRegion(*this));
        viewState.crossX = -1;
    }
    if (x != -1) {
        viewState.crossX = static_cast<int>(std::nearbyint(x));
        viewState.crossY = static_cast<int>(std::nearbyint(y));
        view->update(CrossHairRegion(*this));
    }
}

void Main::ClearViewOverlays() {
    if (ctx_.state.settings.magnifyingGlass) {
        cD0GLF->hide();
        SetGlass(*this, BackgroundImage(*this, QSize(GlassSize, GlassSize)));
    }
    DrawCrossHair(-1, 0);
    // The selection tools erase their rubber band here.
}

void Main::LoadFrameTile() {
    if (viewState.frames.isNull()) {
        // The frame strip is program data, "Tables/Frames.bmp" (made at build time by
        // tools/make_frames); without it every frame is plain.
        QImage strip(ctx_.state.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/Frames.bmp"));
        if (strip.width() < FrameTileWidth * FrameCount || strip.height() < FrameTileHeight) strip = PlainFrames();
        viewState.frames = strip.convertToFormat(QImage::Format_RGB32);
    }
    const int k = Clamp(ctx_.state.settings.currentFrame, 0, FrameCount - 1);
    viewState.frameTile = viewState.frames.copy(k * FrameTileWidth, 0, FrameTileWidth, FrameTileHeight);
    DrawFrameChooser(*this);
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == cD0Prv[1]) {
        switch (type) {
            case QEvent::Paint: {
                QPainter p(cD0Prv[1]);
                for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) p.drawImage(r.topLeft(), ComposeView(*this, r));
                return true;
            }
            case QEvent::MouseMove: OnViewPointer(*this, static_cast<QMouseEvent*>(event)->position()); return true;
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
            OnFrameChooser(*this, static_cast<QMouseEvent*>(event)->position());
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
            if (y.isValid()) OnPaletteStrip(*this, y.toDouble());
            cD0Prv[2]->setProperty("bwPressY", QVariant());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace bw

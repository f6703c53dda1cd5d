/*
 * Keeps one installed application state and one main window as shared state, which the painting
 * code and the resize watcher read. Painting builds a background picture from the texture for a
 * window's surface and stores it as a property on the window. It then updates the texture average
 * from the main window's picture, and WindowColours turns that average into the control colours
 * that DressControls applies. A watcher installed once per surface repaints the window when its
 * size differs from the size last painted. The remaining helpers copy parts of the stored
 * background, draw frames onto it or onto label pictures, build the welcome panel and render
 * thread swatches.
 */
#include "ui/common/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

// Set only by InstallLook; the resize watcher repaints only while it is non-null.
AppState* installed = nullptr;
// A QPointer, so a destroyed main window reads as null and painting falls back to the window being
// painted.
QPointer<QWidget> mainWindow;

// Dynamic property names: the background QImage kept on the window, the flag marking a surface
// that already has its watcher, and the size the surface had when it was last painted.
const char* const BackgroundProperty = "bwBackground";
const char* const SurfaceProperty = "bwBackgroundSurface";
const char* const PaintedSizeProperty = "bwBackgroundSize";

QColor SystemBackground() { return QApplication::palette().color(QPalette::Window); }

// The widget a window's background is painted on: the central widget of a main window (its
// inner area lies below the menu bar), the window itself otherwise.
QWidget* Surface(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window))
        if (QWidget* central = main->centralWidget()) return central;
    return window;
}

// Paints a window again when its inner area changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Comparing against the stored painted size skips the repaint when a resize leaves the
        // surface at the size already painted.
        if (event->type() == QEvent::Resize && installed && window_) {
            const QSize painted = watched->property(PaintedSizeProperty).toSize();
            // The filter is installed only on surfaces, so the watched object is a widget.
            if (painted != static_cast<QWidget*>(watched)->size()) PaintWindowBackground(window_, *installed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A QPointer, so the watcher does nothing once its window is destroyed.
    QPointer<QWidget> window_;
};

// True when the widget or any of its parents is a menu or a menu bar.
bool InMenu(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMenu*>(p) || qobject_cast<const QMenuBar*>(p)) return true;
    return false;
}

// With fixed set the palette is ignored and each role maps to a set reddish colour; Midlight and
// every other role take the default.
QColor Stroke(QPalette::ColorRole role, bool fixed, const QPalette& palette) {
    if (!fixed) return palette.color(role);
    switch (role) {
        case QPalette::Dark: return QColor(192, 64, 64);     // shadow
        case QPalette::Light: return QColor(255, 128, 128);  // highlight
        case QPalette::Shadow: return QColor(128, 64, 64);   // dark shadow
        default: return QColor(192, 128, 128);               // light
    }
}

// Points outside the image are skipped, so a frame may run past the edges.
void Pixel(QImage& img, int x, int y, QRgb c) {
    if (img.valid(x, y)) img.setPixel(x, y, c);
}

// A horizontal or vertical line from `a` towards `b`, without `b`.
void Line(QImage& img, QPoint a, QPoint b, QRgb c) {
    // dx and dy are the signs (-1, 0 or 1) of the differences; e.g. a=(5,2) and b=(1,2) give dx=-1
    // and dy=0, and the loop draws x=5, 4, 3, 2. Precondition: a and b share a row or a column, as
    // every call in Draw3DFrame does.
    const int dx = (b.x() > a.x()) - (b.x() < a.x()), dy = (b.y() > a.y()) - (b.y() < a.y());
    for (QPoint p = a; p != b; p += QPoint(dx, dy)) Pixel(img, p.x(), p.y(), c);
}

}  // namespace

// Only stores the pointers; nothing is repainted until ApplyCaptions or PaintWindowBackground
// runs.
void InstallLook(AppState* state, QWidget* window) {
    installed = state;
    mainWindow = window;
}

AppState* InstalledLook() { return installed; }

void LoadWindowTexture(AppState& s) {
    LoadTexture(s.look, s.folders.Sub(QStringLiteral("Textures")), s.settings.windowTexture, s.settings.inColour);
}

QImage WindowBackgroundPicture(const QWidget* window) {
    // A null window, or one never painted, gives a null image.
    return window ? window->property(BackgroundProperty).value<QImage>() : QImage();
}

void PaintWindowBackground(QWidget* window, AppState& s) {
    if (!window) return;
    QWidget* surface = Surface(window);
    const QColor plain = SystemBackground();
    // Textured only when a texture is both named in the settings and loaded; otherwise the
    // background stays a null image and the brush is a plain colour.
    const bool textured = !s.settings.windowTexture.isEmpty() && !s.look.texture.isNull();
    const QImage background =
        textured ? PaintBackground(s.look.texture, s.look.description.method, surface->size(), plain) : QImage();
    // Stored even when null, so a window switched to no texture drops its old picture.
    window->setProperty(BackgroundProperty, background);
    // Recorded on the surface, where the resize watcher compares it with the new size.
    surface->setProperty(PaintedSizeProperty, surface->size());

    // The average colour is read from the main window's background, whichever window this is.
    const QWidget* main = mainWindow ? mainWindow.data() : window;
    // The average must be set before WindowColours below, which derives the background colour from
    // it. When the window being painted is the main window, or no main window is installed, the
    // new picture is used directly.
    s.look.average = TextureAverage(main == window ? background : WindowBackgroundPicture(main), plain);

    // The brush's colour is the one the controls take: what the window reports as its colour.
    QPalette palette = surface->palette();
    const QColor colour = WindowColours(s).background;
    // The brush carries the colour as well as the texture, so controls that read the Window colour
    // get the computed colour.
    if (textured) palette.setBrush(QPalette::Window, QBrush(colour, QPixmap::fromImage(background)));
    else palette.setBrush(QPalette::Window, QBrush(colour));
    surface->setPalette(palette);
    surface->setAutoFillBackground(true);
    // The flag keeps the watcher count at one per surface however often the window is repainted;
    // the watcher is parented to the surface, so it is destroyed with it.
    if (!surface->property(SurfaceProperty).toBool()) {
        surface->setProperty(SurfaceProperty, true);
        surface->installEventFilter(new ResizeWatcher(window, surface));
    }
    surface->update();
}

LookColours WindowColours(const AppState& s) {
    LookInputs in;
    // Before any painting the average is invalid, so the system background takes its place.
    in.average = s.look.average.isValid() ? s.look.average : SystemBackground();
    in.inColour = s.settings.inColour;
    in.description = s.look.description;
    const QPalette system = QApplication::palette();
    in.systemBackground = system.color(QPalette::Window);
    in.systemText = system.color(QPalette::WindowText);
    in.systemGrey = system.color(QPalette::Disabled, QPalette::WindowText);
    return ComputeWindowColours(in);
}

void DressControls(QWidget* window, const AppState& s) {
    if (!window) return;
    const LookColours c = WindowColours(s);
    const QPalette system = QApplication::palette();
    // Background roles take the computed colour only when setBackground is set, else the system's;
    // an invalid text colour means the system's colour for each text role.
    auto dress = [&](QWidget* w, const QColor& text) {
        QPalette p = w->palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, c.setBackground ? c.background : system.color(role));
        // Disabled controls keep the system's greyed text.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QColor t = text.isValid() ? text : system.color(role);
            p.setColor(QPalette::Active, role, t);
            p.setColor(QPalette::Inactive, role, t);
        }
        w->setPalette(p);
    };
    // The window's own text colour; its background stays the painted one.
    {
        QPalette p = window->palette();
        const QColor text = c.setText ? c.text : system.color(QPalette::WindowText);
        p.setColor(QPalette::Active, QPalette::WindowText, text);
        p.setColor(QPalette::Inactive, QPalette::WindowText, text);
        window->setPalette(p);
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Windows are dressed separately, surfaces keep their painted brush, and menus keep the
        // system colours.
        if (w->isWindow() || w->property(SurfaceProperty).toBool() || InMenu(w)) continue;
        // The inner parts of a control (its viewport, its scroll bars) follow the control.
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A "*" tag marks a label whose caption the window sets itself; such labels take the grey
        // colour.
        const bool greyLabel = qobject_cast<QLabel*>(w) && Tag(w).contains(QLatin1Char('*'));
        // Other controls get the computed text colour when setText is set, else an invalid colour,
        // which dress turns into the system's.
        dress(w, greyLabel ? c.grey : c.setText ? c.text : QColor());
        // A list of files loses its border.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && qobject_cast<QFileSystemModel*>(view->model()))
            view->setFrameShape(QFrame::NoFrame);
    }
}

QImage CopyBackgroundUnder(QWidget* window, double left, double right, double top, double bottom, QWidget* box,
                           double twipsPerPixel) {
    // Twips per pixel below 1 count as 1, so the division never divides by zero; e.g. at 15 twips
    // per pixel, left=150 and right=1500 give x=10 and w=90, so the copy is 91 pixels wide with
    // both ends included.
    const int t = std::max(1, static_cast<int>(twipsPerPixel));
    const int w = static_cast<int>(right - left) / t, h = static_cast<int>(bottom - top) / t;
    const int x = static_cast<int>(left) / t, y = static_cast<int>(top) / t;
    const QImage background = WindowBackgroundPicture(window);
    // At least 1 x 1 pixel, even for an empty or inverted rectangle.
    QImage copy(std::max(1, w + 1), std::max(1, h + 1), QImage::Format_RGB32);
    // Without a texture the window shows its background colour.
    copy.fill(window ? Surface(window)->palette().color(QPalette::Window) : SystemBackground());
    if (!background.isNull()) {
        QPainter p(&copy);
        p.drawImage(QPoint(0, 0), background, QRect(x, y, copy.width(), copy.height()));
    }
    // A label shows the copy as its picture; any other box takes it as the texture of its Window
    // brush.
    if (auto* label = qobject_cast<QLabel*>(box)) {
        label->setPixmap(QPixmap::fromImage(copy));
    } else if (box) {
        QPalette p = box->palette();
        p.setBrush(QPalette::Window, QBrush(p.color(QPalette::Window), QPixmap::fromImage(copy)));
        box->setPalette(p);
        box->setAutoFillBackground(true);
    }
    return copy;
}

void Draw3DFrame(QImage& target, int left, int top, int right, int bottom, int style, const QPalette& palette) {
    // Styles of 16 and above use the fixed colours; e.g. style 18 gives kind 2, etched, in reddish
    // strokes. Any style outside 1 to 3 and 17 to 19 draws nothing.
    const bool fixed = style >= 16;
    const int kind = fixed ? style - 16 : style;
    if (kind < 1 || kind > 3) return;
    using R = QPalette::ColorRole;
    // Highlight: Light; light: Midlight; shadow: Dark; dark shadow: Shadow.
    const R colours[3][4] = {{R::Midlight, R::Shadow, R::Light, R::Dark},
                             {R::Dark, R::Light, R::Light, R::Dark},
                             {R::Dark, R::Light, R::Shadow, R::Midlight}};
    // Each row holds the strokes for the outer top and left edges, the outer bottom and right
    // edges, the inner top and left edges and the inner bottom and right edges.
    const R* c = colours[kind - 1];
    auto rgb = [&](R role) { return Stroke(role, fixed, palette).rgb(); };
    // The outer rectangle comes first, with each line stopping short of its end so that each
    // corner is drawn once; the inner rectangle follows one pixel inside it.
    Line(target, QPoint(right, top), QPoint(left, top), rgb(c[0]));
    Line(target, QPoint(left, top), QPoint(left, bottom), rgb(c[0]));
    Line(target, QPoint(left, bottom), QPoint(right, bottom), rgb(c[1]));
    Line(target, QPoint(right, bottom), QPoint(right, top), rgb(c[1]));
    Line(target, QPoint(right - 1, top + 1), QPoint(left + 1, top + 1), rgb(c[2]));
    Line(target, QPoint(left + 1, top + 1), QPoint(left + 1, bottom - 1), rgb(c[2]));
    Line(target, QPoint(left + 1, bottom - 1), QPoint(right - 1, bottom - 1), rgb(c[3]));
    Line(target, QPoint(right - 1, bottom - 1), QPoint(right - 1, top + 1), rgb(c[3]));
}

void Draw3DFrame(QImage& target, int left, int top, int right, int bottom, int style) {
    Draw3DFrame(target, left, top, right, bottom, style, QApplication::palette());
}

void Draw3DFrame(QWidget* target, int left, int top, int right, int bottom, int style) {
    if (!target) return;
    if (auto* label = qobject_cast<QLabel*>(target); label && !target->isWindow()) {
        // The label's existing picture is reused, so frames add up; a label without a picture gets
        // a plain image of its size in its window colour.
        QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            image = QImage(label->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            image.fill(label->palette().color(QPalette::Window));
        }
        Draw3DFrame(image, left, top, right, bottom, style, label->palette());
        label->setPixmap(QPixmap::fromImage(image));
        return;
    }
    // A window: the frame goes onto its background picture, which is then shown again.
    QWidget* surface = Surface(target);
    QImage background = WindowBackgroundPicture(target);
    // A background of the wrong size, or none at all, is replaced by a plain one of the surface's
    // size with the old picture drawn at its top left, so the frame lands on the visible area.
    if (background.size() != surface->size()) {
        QImage plain(surface->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        plain.fill(surface->palette().color(QPalette::Window));
        if (!background.isNull()) QPainter(&plain).drawImage(0, 0, background);
        background = plain;
    }
    Draw3DFrame(background, left, top, right, bottom, style, surface->palette());
    // Stored back so later frames and CopyBackgroundUnder see it; the next PaintWindowBackground,
    // a resize included, replaces it without the frame.
    target->setProperty(BackgroundProperty, background);
    QPalette p = surface->palette();
    p.setBrush(QPalette::Window, QBrush(p.color(QPalette::Window), QPixmap::fromImage(background)));
    surface->setPalette(p);
    surface->setAutoFillBackground(true);
    surface->update();
}

void DrawWelcomePanel(QLabel* panel, const AppState& s) {
    if (!panel) return;
    const LookColours colours = WindowColours(s);
    // The logo; without its file a plain card of the same size.
    QImage logo(s.folders.Sub(QStringLiteral("Tables")) + QStringLiteral("/Logo.bmp"));
    // Without the logo file this becomes a 450 x 300 card all in the key colour, which the loop
    // below turns into the background colour.
    if (logo.isNull()) {
        logo = QImage(450, 300, QImage::Format_RGB32);
        logo.fill(qRgb(255, 0, 255));
    }
    logo = logo.convertToFormat(QImage::Format_RGB32);
    // The comparison masks off the alpha byte, so only red, green and blue must match.
    const QRgb key = qRgb(255, 0, 255), background = colours.background.rgb();
    for (int y = 0; y < logo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(logo.scanLine(y));
        for (int x = 0; x < logo.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = background;
    }
    const double tx = s.twipsPerPixelX, ty = s.twipsPerPixelY;
    QPainter p(&logo);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(14.25);
    p.setFont(font);
    p.setPen(colours.setText ? colours.text : panel->palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font);
    // Offsets of 300 and 390 twips are converted to pixels; e.g. at 15 twips per pixel, x=26 and
    // y=20.
    int y = static_cast<int>(std::lround(300 / ty));
    const int x = static_cast<int>(std::lround(390 / tx));
    // Each line is drawn from its baseline, one font height below the line before it.
    for (const QString& line : WelcomeLines(s.catalog.LookupText(0x0FFE))) {
        p.drawText(x, y + metrics.ascent(), line);
        y += metrics.height();
    }
    p.end();
    panel->setPixmap(QPixmap::fromImage(logo));
    panel->resize(logo.size());
    // Rounded corners: ellipses of 50 x 50 pixels.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, logo.width(), logo.height()), 25, 25);
    // A corner radius of 25 gives the 50-pixel ellipses; the mask clips the label to that outline.
    panel->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QStringList WelcomeLines(const QString& text) {
    // Empty parts are dropped, so repeated blanks add no empty lines; e.g. "Hello  dear_friend"
    // gives "Hello" and "dear friend".
    QStringList lines = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& line : lines) line.replace(QLatin1Char('_'), QLatin1Char(' '));
    return lines;
}

QImage RenderThreadSwatch(AppState& s, WindowColour colour) {
    const QImage swatch =
        s.look.threads.Render(colour, s.folders.Sub(QStringLiteral("Palettes")), s.settings.stitchTexture,
                              s.settings.realisticContrast, s.folders.threadBitmap);
    // A failed render also switches the realistic view off in the settings held by s.
    if (swatch.isNull()) s.settings.realisticView = false;
    return swatch;
}

}  // namespace bw

/*
 * Builds the modal About box at a fixed size, with every control placed in twips and converted to
 * pixels for the screen. An image strip of 17 frames slides inside a viewport one frame wide. The
 * first activation shows frame 1 and starts a single-shot timer, and each Tick moves on one frame
 * and restarts the timer with that frame's own time, wrapping after 17. Every way out (the
 * buttons, the web link, Escape) ends in OnButton, which stops the timer and closes with 0; the
 * caller reads the Result from Requested.
 */
#include "ui/extras/Info.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "base/Version.h"
#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"

namespace bw {
namespace {

// The box's client size in twips: at 15 twips per pixel it is 484 by 360 pixels.
constexpr double ClientWidth = 7260, ClientHeight = 5400;
constexpr int Frames = 17;
constexpr double FrameWidth = 1245;  // twips; the strip holds 17 frames side by side

// A picture of the program folder with its key colour (magenta) made transparent; a null pixmap
// when the file is missing or no picture.
QPixmap KeyedPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) return {};
    // Converting to 32-bit ARGB gives every pixel an alpha channel and one QRgb per pixel in each
    // scan line.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Pixels whose RGB is exactly 0xFF00FF become fully transparent. Alpha is ignored in the
    // comparison, and near-magenta pixels stay.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0x00FFFFFF) == 0x00FF00FF) row[x] = 0;
    }
    return QPixmap::fromImage(image);
}

}  // namespace

// Frame 1 holds for a second, 2 and 3 flash for 50 ms, 4 holds 700 ms and every other frame 100
// ms. A full cycle takes 1000 + 2 × 50 + 700 + 13 × 100 = 3100 ms.
int Info::FrameTime(int f) {
    switch (f) {
        case 1: return 1000;
        case 2:
        case 3: return 50;
        case 4: return 700;
        default: return 100;
    }
}

// The customize and title hints ask for a title bar without the default window buttons.
Info::Info(AppContext& ctx, QWidget* owner, std::function<void()> openWebSite)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      openWebSite_(std::move(openWebSite)) {
    setModal(true);
    setObjectName(QStringLiteral("Info"));
    const AppState& s = ctx.state;
    const TextCatalog& c = s.catalog;
    // Both pictures are read from the Tables subfolder of the program's folders.
    const QString tables = s.folders.Sub(QStringLiteral("Tables"));

    cLog = new QLabel(this);
    cLog->setObjectName(QStringLiteral("cLog"));
    cLog->setAlignment(Qt::AlignCenter);
    Place(cLog, 120, 120, 1800, 1200);
    const QPixmap logo = KeyedPicture(tables + QStringLiteral("/Logo.bmp"));
    // A missing logo leaves the label empty; a present one is scaled into it, keeping its
    // proportions.
    if (!logo.isNull()) cLog->setPixmap(logo.scaled(cLog->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    cLog2 = new QLabel(this);
    cLog2->setObjectName(QStringLiteral("cLog2"));
    // The animation window is centred under the logo: 120 + (1800 - 1305) / 2 = 367.5 twips from
    // the left.
    Place(cLog2, 120 + (1800 - 1305) / 2.0, 1500, 1305, 1875);
    // The window shows one frame: the strip moves inside a viewport one frame wide, inset by the
    // window's border.
    cLog2->setFrameStyle(QFrame::Box | QFrame::Plain);
    cLog2->setStyleSheet(QStringLiteral("QLabel#cLog2 { border: 2px solid #b9a98f; }"));
    auto* viewport = new QWidget(cLog2);
    // The viewport clips the strip to one frame width, 30 twips in from the border, with a height
    // of 1875 - 60 = 1815 twips.
    viewport->setGeometry(Px(30), Py(30), Px(FrameWidth), Py(1875 - 60));
    strip_ = new QLabel(viewport);
    strip_->setObjectName(QStringLiteral("cLog2Strip"));
    const QPixmap strip = KeyedPicture(tables + QStringLiteral("/AboutStrip.bmp"));
    if (!strip.isNull()) {
        // The strip fills the window's height; 17 frames of 1245 twips side by side.
        const QSize size(Px(FrameWidth * Frames), Py(1875 - 60));
        strip_->setPixmap(strip.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        strip_->resize(size);
    }
    // The strip stays hidden until the first ShowFrame, and stays hidden then if its picture did
    // not load.
    strip_->setVisible(false);

    for (int i = 0; i < 2; ++i) {
        Msg[i] = new QLabel(this);
        Msg[i]->setObjectName(QStringLiteral("Msg%1").arg(i));
        SetTag(Msg[i], QStringLiteral("*"));
        Msg[i]->setTextFormat(Qt::PlainText);
    }
    cOpt0 = new QCheckBox(this);
    cOpt0->setObjectName(QStringLiteral("cOpt0"));
    eOpt0 = new QLabel(this);
    eOpt0->setObjectName(QStringLiteral("eOpt0"));
    SetTag(eOpt0, QStringLiteral("4F02"));
    eOpt0->installEventFilter(this);
    // The tags follow the order of cBtn: as the connections below show, index 0 is Quit, 1 is Help
    // and 2 is the update check.
    const char* tags[3] = {"4F04", "4F03", "4F01"};
    for (int i = 0; i < 3; ++i) {
        cBtn[i] = new QPushButton(this);
        cBtn[i]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        SetTag(cBtn[i], QLatin1String(tags[i]));
        cBtn[i]->setAutoDefault(true);
    }
    // Quit is the default button, so Enter closes the box.
    cBtn[0]->setDefault(true);
    connect(cBtn[0], &QPushButton::clicked, this, [this] { OnButton(Quit); });
    connect(cBtn[1], &QPushButton::clicked, this, [this] { OnButton(Help); });
    connect(cBtn[2], &QPushButton::clicked, this, [this] { OnButton(CheckForUpdates); });

    cTim = new QTimer(this);
    cTim->setObjectName(QStringLiteral("cTim"));
    // The timer is single-shot because Tick restarts it with each new frame's own time.
    cTim->setSingleShot(true);
    cTim->setInterval(1000);
    connect(cTim, &QTimer::timeout, this, &Info::Tick);

    // 1. Captions.
    setFixedSize(Px(ClientWidth), Py(ClientHeight));
    ApplyCaptions(this, c);
    setWindowTitle(c.LookupText(0x4F00));

    // 2. The text block.
    const QString separator = QStringLiteral("-=-");
    const QStringList lines = {QStringLiteral("Brindlewax Pic version ") + QLatin1String(ProgramVersionText),
                               s.settings.makerNotice,
                               c.LookupText(0x4F05, {s.settings.contactAddress}),
                               separator,
                               c.LookupText(0x4F06),
                               separator,
                               c.LookupText(0x0F00),
                               separator,
                               c.LookupText(0x4F07, {s.settings.animationCredit}),
                               separator,
                               c.LookupText(0x4F08)};
    // The lines are joined with newlines into one centred, wrapping block to the right of the logo
    // column.
    Msg[0]->setText(lines.join(QLatin1Char('\n')));
    Msg[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Msg[0]->setWordWrap(true);
    // The block starts at x = 2010 and keeps a 120-twip margin on the right: 7260 - 2010 - 120 =
    // 5130 twips wide.
    Place(Msg[0], 2010, 120, ClientWidth - 2010 - 120, 3600);

    // 3. The web link, centred right of x = 2010.
    Msg[1]->setText(s.settings.makerWebSite);
    QFont link = Msg[1]->font();
    link.setUnderline(true);
    Msg[1]->setFont(link);
    // Both in the window's text colour (not the grey of the other "*" labels), readable on every
    // texture; the underline tells the link.
    const QColor text = WindowColours(s).text;
    for (QLabel* label : Msg) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, text);
        label->setPalette(p);
    }
    Msg[1]->setCursor(Qt::PointingHandCursor);
    Msg[1]->installEventFilter(this);
    // The link is measured in pixels in the underlined font and converted to twips, so Place can
    // centre it in the column right of 2010. The label is made 30 twips wider than the text.
    const double textWidth = QFontMetrics(link).horizontalAdvance(Msg[1]->text()) * s.twipsPerPixelX;
    const double textHeight = QFontMetrics(link).height() * s.twipsPerPixelY;
    Place(Msg[1], ((ClientWidth - 2010) - textWidth) / 2 + 2010, 3840, textWidth + 30, textHeight);

    // 4. The check box and the buttons.
    const double l = (ClientWidth - 5000) / 2;
    // The buttons sit 420 twips above the bottom edge and the option row 840 above it.
    const double buttonsTop = ClientHeight - 420, optionTop = ClientHeight - 840;
    Place(cOpt0, l, optionTop, 240, 300);
    Place(eOpt0, l + 270, optionTop, 2400, 300);
    Place(cBtn[2], l, buttonsTop, 2550, 330);
    Place(cBtn[1], l + 2700, buttonsTop, 1100, 330);
    Place(cBtn[0], l + 3900, buttonsTop, 1100, 330);

    // 5. The option and the button it rules.
    cOpt0->setChecked(s.settings.autoCheck);
    // While automatic checking is on, the manual check button is disabled. Toggling the box
    // updates the setting and the button together.
    cBtn[2]->setEnabled(!s.settings.autoCheck);
    connect(cOpt0, &QCheckBox::toggled, this, [this](bool on) {
        ctx_.state.settings.autoCheck = on;
        cBtn[2]->setEnabled(!on);
    });
    // The tab order runs from the update check to Help, then Quit, then the option.
    setTabOrder(cBtn[2], cBtn[1]);
    setTabOrder(cBtn[1], cBtn[0]);
    setTabOrder(cBtn[0], cOpt0);
}

int Info::Px(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int Info::Py(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelY)); }

void Info::Place(QWidget* control, double left, double top, double width, double height) const {
    control->setGeometry(Px(left), Py(top), Px(width), Py(height));
}

// Frame f shows when the strip is moved left by f - 1 frame widths: f = 1 puts its edge at 0, f =
// 3 at -2490 twips.
void Info::ShowFrame(int f) {
    frame_ = f;
    // Frame f shows when the strip's left edge lies at 1245 - f x 1245 twips.
    strip_->move(Px(FrameWidth - f * FrameWidth), 0);
    strip_->setVisible(!strip_->pixmap().isNull());
}

void Info::Tick() {
    // frame_ % 17 + 1 wraps 17 back to 1 and moves any other frame on by one. The timer then waits
    // for the new frame's time.
    ShowFrame(frame_ % Frames + 1);
    cTim->start(FrameTime(frame_));
}

void Info::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only the first activation plays the sound, points at Quit and starts the animation; later
    // activations change nothing.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || activated_) return;
    activated_ = true;
    PlaySound(ctx_, 2, false);
    PointAtDefaultButton(cBtn[0]);
    ShowFrame(1);
    cTim->start(FrameTime(1));
}

bool Info::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on the option's label works like clicking the check box itself.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == eOpt0) {
            cOpt0->toggle();
            cOpt0->setFocus();
            return true;
        }
        // The web link runs the callback, if there is one, and then closes the box as Quit does.
        if (watched == Msg[1]) {
            if (openWebSite_) openWebSite_();
            OnButton(Quit);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and the window's close request end as Quit, by the same path as the buttons.
void Info::reject() { OnButton(Quit); }

void Info::OnButton(Result result) {
    PlaySound(ctx_, 1, true);
    // This marks the next activation in the app state to be skipped. Stopping the timer means no
    // Tick arrives after the box closes.
    ctx_.state.skipNextActivation = true;
    cTim->stop();
    result_ = result;
    // The dialog always ends with code 0, so the button that closed it is read from Requested.
    done(0);
}

}  // namespace bw

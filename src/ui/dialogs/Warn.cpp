/*
 * Builds and runs the message dialog. The constructor measures the text and derives the window,
 * label and button geometry from it in twips, turning each value into pixels. Every answer,
 * whether a click, Escape or closing the window, ends in OnButton, which plays a sound, sets
 * skipNextActivation and ends the dialog with the button's index. ExecBesideOwner runs the dialog
 * non-modally in its own event loop. Meanwhile a file-level counter, which AnyOpenBesideOwner
 * reads, marks it as open, and an application-wide event filter swallows input meant for other
 * windows and pulls the focus back.
 */
#include "ui/dialogs/Warn.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {

Warn::Warn(AppContext& ctx, QWidget* owner, const WarnText& text)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx), mode_(text.mode) {
    setModal(true);
    setObjectName(QStringLiteral("Warn"));
    const TextCatalog& c = ctx.state.catalog;
    const double tpx = ctx.state.twipsPerPixelX, tpy = ctx.state.twipsPerPixelY;

    cLgd = new QLabel(this);
    cLgd->setObjectName(QStringLiteral("cLgd"));
    cLgd->setTextFormat(Qt::PlainText);
    cLgd->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cLgd->setAttribute(Qt::WA_TranslucentBackground);
    // The tags pick the captions that ApplyCaptions sets later. Only button 0 is visible until the
    // switch below places the buttons the mode needs.
    const char* tags[3] = {"4001", "7F02", "7F03"};
    for (int i = 0; i < 3; ++i) {
        cBtn[i] = new QPushButton(this);
        cBtn[i]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        SetTag(cBtn[i], QLatin1String(tags[i]));
        // The button that has the focus takes Enter, so that Enter on No never answers Yes.
        cBtn[i]->setAutoDefault(true);
        cBtn[i]->setVisible(i == 0);
        connect(cBtn[i], &QPushButton::clicked, this, [this, i] { OnButton(i); });
    }
    // Button 0 (OK or Yes) is the default until the focus moves, because every button is
    // auto-default.
    cBtn[0]->setDefault(true);

    // The title key depends only on whether the dialog merely informs (Message) or asks a question
    // (both question modes).
    setWindowTitle(c.LookupText(mode_ == WarnMode::Message ? 0x7000 : 0x7F00));
    cLgd->setText(text.text);

    // Width: the longest line plus 600 twips, at least the minimum of the mode.
    const QFontMetrics fm(cLgd->font());
    // A trailing newline yields an empty last line, which still adds a line of height.
    const QStringList lines = text.text.split(QLatin1Char('\n'));
    int textWidthPx = 0;
    for (const QString& line : lines) textWidthPx = std::max(textWidthPx, fm.horizontalAdvance(line));
    const int textHeightPx = fm.lineSpacing() * static_cast<int>(lines.size());
    // Example: twipsPerPixel 15 and a longest line of 200 px give 3000 + 600 = 3600 twips. That
    // beats the YesNo minimum of 3300, so the dialog is 240 px wide. Three lines of 16 px give 48
    // * 15 + 660 = 1380 twips, which is 92 px high.
    const double minimum = mode_ == WarnMode::Message ? 1800 : mode_ == WarnMode::YesNo ? 3300 : 4800;
    const double w = std::max(textWidthPx * tpx + 600, minimum);
    const double h = textHeightPx * tpy + 660;
    setFixedSize(Px(w), static_cast<int>(std::lround(h / tpy)));

    const double textWidth = textWidthPx * tpx;
    // The label is centred horizontally, 120 twips from the top, and is one pixel wider than the
    // measured text.
    cLgd->setGeometry(Px((w - textWidth) / 2), static_cast<int>(std::lround(120 / tpy)), textWidthPx + 1, textHeightPx);

    // This must run before the switch, because the switch then overrides button 0's tagged caption
    // with the Yes caption in both question modes.
    ApplyCaptions(this, c);

    // The buttons are 1200 by 300 twips, with their tops 420 twips above the bottom edge.
    const int top = static_cast<int>(std::lround((h - 420) / tpy));
    const int bw = Px(1200), bh = static_cast<int>(std::lround(300 / tpy));
    auto place = [&](int i, double left) {
        cBtn[i]->setGeometry(Px(left), top, bw, bh);
        cBtn[i]->setVisible(true);
    };
    switch (mode_) {
        case WarnMode::Message: place(0, (w - 1200) / 2); break;
        case WarnMode::YesNo:
            cBtn[0]->setText(KeyCaption(c, 0x7F01));
            // The two buttons sit 150 twips either side of the centre. At the YesNo minimum width
            // of 3300, the left one starts 300 twips from the edge.
            place(0, w / 2 - 1350);
            place(1, w / 2 + 150);
            break;
        case WarnMode::YesNoCancel:
            cBtn[0]->setText(KeyCaption(c, 0x7F01));
            // The three buttons are 1500 twips apart with the middle one centred. At the minimum
            // width of 4800, the first starts at 2400 - 2100 = 300 twips.
            place(0, w / 2 - 2100);
            place(1, w / 2 - 600);
            place(2, w / 2 + 900);
            break;
    }
}

// Escape or closing the window answers with the last button (OK, No or Cancel), so that a
// question never counts as Yes by accident.
void Warn::reject() { OnButton(mode_ == WarnMode::Message ? 0 : mode_ == WarnMode::YesNo ? 1 : 2); }

int Warn::Px(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }

void Warn::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This runs on every activation, including a return from another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        PlaySound(ctx_, 2, false);
        PointAtDefaultButton(cBtn[0]);
    }
}

namespace {
// A counter rather than a flag, so nested messages beside the owner keep AnyOpenBesideOwner true
// until the last one ends.
int openBesideOwner = 0;
}

bool Warn::AnyOpenBesideOwner() { return openBesideOwner > 0; }

int Warn::ExecBesideOwner() {
    // Because the dialog is not modal, the owner's window still gets its close requests. The
    // filter installed next holds back other input instead. The counter and the filter are undone
    // after the loop in reverse order.
    setModal(false);
    ++openBesideOwner;
    qApp->installEventFilter(this);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    // If the dialog did not become visible, the loop is skipped, since finished might never come.
    // result() is then returned as it stands.
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    qApp->removeEventFilter(this);
    --openBesideOwner;
    return result();
}

// Installed on the application only while ExecBesideOwner runs.
bool Warn::eventFilter(QObject* target, QEvent* event) {
    // A widget counts as ours if it is the dialog or lies inside it. A non-widget target counts
    // only if it is the dialog's own QWindow.
    const auto ours = [this](QObject* o) {
        if (auto* w = qobject_cast<QWidget*>(o)) return w == this || isAncestorOf(w);
        return o == windowHandle();
    };
    switch (event->type()) {
        case QEvent::WindowActivate:
            // Another window of the program came to the front: the message takes it back.
            if (!ours(target) && target->isWidgetType())
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        raise();
                        activateWindow();
                    },
                    Qt::QueuedConnection);
            // The activation itself is still delivered.
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            // Returning true stops delivery, so input to any window but this dialog is dropped.
            return !ours(target);
        default: return false;
    }
}

void Warn::OnButton(int index) {
    PlaySound(ctx_, 1, true);
    // The next window to be activated sees this flag; Editor::changeEvent, for one, then skips its
    // sound and focus move once.
    ctx_.state.skipNextActivation = true;
    done(index);
}

}  // namespace bw

/*
 * Holds the base shared by the conversion dialogs, plus a slider that can take the keyboard focus.
 * ConvertDialog turns the twips that subclasses give into pixels through the state's
 * twips-per-pixel factors, so every size and place ends up as fixed pixel geometry. MakeButtons
 * stores the two buttons that SetKeyboardOrder later reads, so it must run first. Escape reaches
 * the subclass's Quit through reject. Finish plays sound 1 and sets skipNextActivation before done
 * closes the dialog.
 */
#include "ui/dialogs/DialogBase.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

class Slider : public QScrollBar {
public:
    explicit Slider(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
        // Tab and clicks can now give the bar the keyboard focus, which its arrow, page and
        // Home/End keys need.
        setFocusPolicy(Qt::StrongFocus);
        // A scroll bar's keys run the way its page scrolls (Right and Page Up lower the value);
        // a slider's raise it.
        setInvertedControls(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        if (!hasFocus()) return;
        // The style's dotted focus rectangle is lost on the scroll bar's own grey: a frame in
        // the highlight colour shows where the keys go.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The rectangle is pulled one pixel inward so that the 2-pixel pen stays inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override {
        QScrollBar::focusInEvent(event);
        // Repaint so that paintEvent adds or drops the frame as the focus arrives or leaves.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScrollBar::focusOutEvent(event);
        update();
    }
};

}  // namespace

QScrollBar* MakeSlider(QWidget* parent) { return new Slider(parent); }

ConvertDialog::ConvertDialog(AppContext& ctx, QWidget* owner, const QString& name)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setModal(true);
    setObjectName(name);
}

// Twips are divided by twips per pixel and rounded to the nearest whole pixel. For example, 1500
// twips at 15 twips per pixel gives 100 pixels.
int ConvertDialog::Px(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int ConvertDialog::Py(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelY)); }

void ConvertDialog::SetClientTwips(double width, double height) {
    setFixedSize(Px(width), Py(height));
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // The dialog's frame is centred on the owner's frame. A 400-pixel dialog on a 1000-pixel
        // owner at x 200 lands at 200 + 300 = 500. Without a parent widget, the position is left
        // as it is.
        move(o.x() + (o.width() - frameGeometry().width()) / 2, o.y() + (o.height() - frameGeometry().height()) / 2);
    }
}

void ConvertDialog::Centre(QLabel* label, double top) {
    label->adjustSize();
    const int width = label->sizeHint().width();
    label->setGeometry((this->width() - width) / 2, Py(top), width, label->sizeHint().height());
}

std::array<QPushButton*, 2> ConvertDialog::MakeButtons() {
    const char* tags[2] = {"4001", "4005"};
    std::array<QPushButton*, 2> buttons{};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(this);
        buttons[i]->setObjectName(QStringLiteral("cBtn%1").arg(i));
        buttons[i]->setAutoDefault(true);
        SetTag(buttons[i], QLatin1String(tags[i]));
    }
    buttons_ = buttons;
    return buttons;
}

// This is the inverse of Px without rounding: the pixel width times twips per pixel.
double ConvertDialog::ClientWidthTwips() const { return width() * ctx_.state.twipsPerPixelX; }

void ConvertDialog::Place(QWidget* control, double left, double top, double width, double height) const {
    control->setGeometry(Px(left), Py(top), Px(width), Py(height));
}

void ConvertDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This runs on every change that leaves the dialog active, not only the first showing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        PlaySound(ctx_, 2, false);
        PointAtDefaultButton(DefaultButton());
    }
}

// Any reject goes to the subclass's Quit instead of straight to QDialog::reject.
void ConvertDialog::reject() { Quit(); }

void ConvertDialog::SetKeyboardOrder(std::initializer_list<QWidget*> controls) {
    // Needs MakeButtons to have run, since it reads the stored pair.
    QPushButton* apply = buttons_[1];
    QPushButton* quit = buttons_[0];
    apply->setDefault(true);
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        // Each pair is chained, so controls A, B, C give A → B → C → Apply → Quit.
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    if (previous) setTabOrder(previous, apply);
    setTabOrder(apply, quit);
}

void ConvertDialog::Finish(int result) {
    PlaySound(ctx_, 1, true);
    // The flag is set before done, so it is already in the state when the dialog closes.
    ctx_.state.skipNextActivation = true;
    done(result);
}

}  // namespace bw

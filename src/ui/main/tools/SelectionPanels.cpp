/*
 * Builds one hidden panel per entry of the layout table, with its label, buttons, optional mode
 * list and grey box, and sizes and places them in twips converted to client pixels. Show places a
 * panel, refills its list, syncs its grey box with the shared setting, sets the enabled states and
 * raises it. The controls are kept in maps keyed by tool index or by control index. Button clicks
 * go to the handler set by OnButton, while grey-box clicks write the shared setting directly.
 */
#include "ui/main/tools/SelectionPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/main/CommandFrame.h"

namespace bw {
namespace {

// Each panel's controls: its comment tag, and the indices of its first button, mode list, Apply
// and Cancel (-1 where it has none).
struct PanelLayout {
    ToolCode tool;
    const char* comment;
    int first, list, apply, cancel;
};

// Button and list indices are shared across panels and must not collide. The rotation's Apply
// index 12 is the one SetRotationApply uses. The shape panel's list is stored under 99.
constexpr PanelLayout Layouts[] = {
    {ToolCode::FreeHand, "2001", 0, 0, 1, 6},     {ToolCode::Rectangle, "2002", 2, 1, 3, 7},
    {ToolCode::Ellipse, "2003", 4, 2, 5, 8},      {ToolCode::Shape, "2006", 9, 99, 10, 11},
    {ToolCode::Rotation, "2007", -1, -1, 12, 13},
};

// Returns null for a tool with no panel, which makes Show, Place, SetStates and Mode do nothing.
const PanelLayout* LayoutOf(ToolCode t) {
    for (const PanelLayout& l : Layouts)
        if (l.tool == t) return &l;
    return nullptr;
}

constexpr double PanelHeight = 600, ControlTop = 255, ControlHeight = 300;

}  // namespace

SelectionPanels::SelectionPanels(AppContext& ctx, QWidget* client) : ctx_(ctx), client_(client) { Build(); }

// Twips are divided by the twips-per-pixel ratio and rounded with halves away from zero; at 15
// twips per pixel the 600-twip panel height becomes 40 px.
int SelectionPanels::Px(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int SelectionPanels::Py(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelY)); }

QPushButton* SelectionPanels::MakeButton(QWidget* panel, int index, const char* tag) {
    auto* b = new QPushButton(panel);
    b->setObjectName(QStringLiteral("cD0Btn%1").arg(index));
    SetTag(b, QLatin1String(tag));
    b->setFocusPolicy(Qt::TabFocus);
    // The index is captured by value, so each button reports its own index. Clicks before OnButton
    // has been called are dropped.
    connect(b, &QPushButton::clicked, this, [this, index] {
        if (onButton_) onButton_(index);
    });
    cD0Btn[index] = b;
    return b;
}

void SelectionPanels::Build() {
    for (const PanelLayout& l : Layouts) {
        const int t = Index(l.tool);
        auto* panel = new QWidget(client_);
        panel->setObjectName(QStringLiteral("cD0Mnu%1").arg(t));
        panel->setAutoFillBackground(true);
        panel->hide();
        cD0Mnu[t] = panel;
        auto* comment = new QLabel(panel);
        comment->setObjectName(QStringLiteral("cD0Cmt%1").arg(t));
        comment->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        SetTag(comment, QLatin1String(l.comment));
        cD0Cmt[t] = comment;
        // The layout table gives the rotation panel no first button and no list, so its panel gets
        // only Apply, Cancel and the grey box.
        if (l.first >= 0) MakeButton(panel, l.first, l.tool == ToolCode::FreeHand ? "3001" : "3003");
        if (l.list >= 0) {
            auto* list = new QComboBox(panel);
            list->setObjectName(QStringLiteral("cD0Lst%1").arg(l.list));
            list->setFocusPolicy(Qt::TabFocus);
            // A user's choice is a click; filling the list is none.
            connect(list, &QComboBox::activated, this, [this] { PlaySound(ctx_, Sound::CommandStarts); });
            cD0Lst[l.list] = list;
        }
        MakeButton(panel, l.apply, "3002");
        MakeButton(panel, l.cancel, "3004");
        auto* grey = new QCheckBox(panel);
        grey->setObjectName(QStringLiteral("cD0Gry%1").arg(t));
        SetTag(grey, QLatin1String("3013"));
        grey->setFocusPolicy(Qt::TabFocus);
        // A click changes the setting, which every panel's box shows.
        connect(grey, &QCheckBox::clicked, this, [this](bool on) {
            PlaySound(ctx_, Sound::CommandStarts);
            ctx_.state.settings.fillGrey = on;
        });
        cD0Gry[t] = grey;
    }
}

QCheckBox* SelectionPanels::GreyBox(ToolCode t) const {
    const auto it = cD0Gry.find(Index(t));
    return it == cD0Gry.end() ? nullptr : it->second;
}

QWidget* SelectionPanels::Panel(ToolCode t) const {
    const auto it = cD0Mnu.find(Index(t));
    return it == cD0Mnu.end() ? nullptr : it->second;
}

void SelectionPanels::Place(ToolCode t) {
    const PanelLayout* l = LayoutOf(t);
    if (!l) return;
    QWidget* panel = cD0Mnu[Index(t)];
    // The client width is turned back into twips so that the offsets below can be worked in twips
    // before each one is converted.
    const double cw = client_->width() * ctx_.state.twipsPerPixelX;
    panel->setGeometry(0, 0, client_->width(), Py(PanelHeight));
    QLabel* comment = cD0Cmt[Index(t)];
    comment->setGeometry(0, Py(30), client_->width(), Py(ControlTop - 30));
    auto place = [&](QWidget* w, double left, double width) {
        w->setGeometry(Px(left), Py(ControlTop), Px(width), Py(ControlHeight));
    };
    if (t == ToolCode::Rotation) {
        // The row is centred on the middle of the client. The grey box spans -3300..-1500 around
        // the centre, Apply -1350..-150, and Cancel +150..+1350.
        place(cD0Gry[Index(t)], cw * 0.5 - 3300, 1800);
        place(cD0Btn[l->apply], cw * 0.5 - 1350, 1200);
        place(cD0Btn[l->cancel], cw * 0.5 + 150, 1200);
        return;
    }
    // One row that still fits the smallest window (9600 twips): the list keeps room for its
    // longest choice beside the grey box.
    const double x0 = std::max(0.0, (cw - 9570) * 0.5);
    place(cD0Btn[l->first], x0, 1800);
    place(cD0Lst[l->list], x0 + 1890, 3450);
    place(cD0Gry[Index(t)], x0 + 5430, 1800);
    place(cD0Btn[l->apply], x0 + 7320, 1080);
    place(cD0Btn[l->cancel], x0 + 8490, 1080);
}

void SelectionPanels::Show(ToolCode t, int count) {
    const PanelLayout* l = LayoutOf(t);
    if (!l) return;
    Place(t);
    if (l->list >= 0) {
        QComboBox* list = cD0Lst[l->list];
        // Signals stay blocked while the list is cleared and refilled, so rebuilding it produces
        // no change notifications; the user's pick still plays its sound through activated.
        const QSignalBlocker quiet(list);
        list->clear();
        for (std::uint16_t tag : {0x3010, 0x3011, 0x3012}) list->addItem(ctx_.state.catalog.LookupText(tag));
        list->setCurrentIndex(0);
    }
    if (QCheckBox* grey = GreyBox(t)) {
        // The box is set from the shared setting with its signals blocked, so that syncing it
        // neither plays the sound nor writes the setting back.
        const QSignalBlocker quiet(grey);
        grey->setChecked(ctx_.state.settings.fillGrey);
    }
    // The rotation panel starts with Apply disabled whatever the count; the caller re-enables it
    // from its angle afterwards.
    if (t == ToolCode::Rotation) SetRotationApply(false);
    else SetStates(t, count);
    QWidget* panel = cD0Mnu[Index(t)];
    // Raising before showing puts the panel above sibling widgets of the client.
    panel->raise();
    panel->show();
}

void SelectionPanels::Hide(ToolCode t) {
    if (QWidget* panel = Panel(t)) panel->hide();
}

void SelectionPanels::SetStates(ToolCode t, int count) {
    const PanelLayout* l = LayoutOf(t);
    // The rotation panel has no first button or list, so looking them up by its -1 indices is
    // avoided by returning here.
    if (!l || t == ToolCode::Rotation) return;
    const bool freeHand = t == ToolCode::FreeHand;
    // A free hand needs 3 points or more before Apply and the mode list are enabled; the others
    // need exactly 2. The first button is enabled once any point exists.
    const bool apply = freeHand ? count > 2 : count == 2;
    cD0Btn[l->first]->setEnabled(count > 0);
    cD0Btn[l->apply]->setEnabled(apply);
    cD0Lst[l->list]->setEnabled(apply);
}

void SelectionPanels::SetRotationApply(bool enabled) { cD0Btn[12]->setEnabled(enabled); }

int SelectionPanels::Mode(ToolCode t) const {
    const PanelLayout* l = LayoutOf(t);
    if (!l || l->list < 0) return 0;
    // currentIndex is -1 on an empty list, so the result is clamped to 0. at() relies on Build
    // having made a list for each layout with a list index.
    return std::max(0, cD0Lst.at(l->list)->currentIndex());
}

}  // namespace bw

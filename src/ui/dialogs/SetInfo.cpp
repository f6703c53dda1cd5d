/*
 * Edits the pattern's title, author, rights notice, web site and notes. Each of the middle three
 * fields can be kept as a default through the box cOpt[i] beside it, labelled by cLgd[i + 4]. The
 * constructor snapshots the saved flag and the defaults, fills the fields while updating_ is still
 * raised, and lowers it once the handlers are wired. Box clicks write the defaults at once and
 * typing clears the saved flag. Quit hands the fields to SetInformation and finishes with 1;
 * reject restores the snapshot and finishes with 0.
 */
#include "ui/dialogs/SetInfo.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "model/work/AppState.h"
#include "model/work/Operations.h"
#include "ui/common/Captions.h"

namespace bw {
namespace {

// Client geometry in twips.
constexpr double InnerWidth = 6000, InnerHeight = 5520;
constexpr double FieldLeft = 150, FieldWidth = 5700, FieldHeight = 315;
constexpr double RowPitch = 660;  // label and field
constexpr double DefaultRight = 5550;
constexpr double NotesHeight = 1830;
constexpr double ButtonTop = 4995;

}  // namespace

SetInfo::SetInfo(AppContext& ctx, QWidget* owner) : ConvertDialog(ctx, owner, QStringLiteral("SetInfo")) {
    AppState& s = ctx.state;
    savedBefore_ = s.work.saved;
    defaultsBefore_ = s.settings.defaultInfo;
    const TextCatalog& c = s.catalog;
    // Labels 0 to 4 head the five fields; labels 5 to 7 share one tag and stand beside the three
    // boxes.
    const char* labelTags[8] = {"5A10", "5A11", "5A12", "5A13", "5A14", "5A09", "5A09", "5A09"};
    for (int i = 0; i < 8; ++i) {
        cLgd[std::size_t(i)] = new QLabel(this);
        cLgd[std::size_t(i)]->setObjectName(QStringLiteral("cLgd%1").arg(i));
        SetTag(cLgd[std::size_t(i)], QLatin1String(labelTags[i]));
    }
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("cTxt%1").arg(i));
        field->setMaxLength(InfoFieldLimit);
        field->installEventFilter(this);
        cTxt[std::size_t(i)] = field;
        // Row i puts its label at 90 + 660 × i twips and its field 240 lower: for the rights
        // notice, row 2, these are 1410 and 1650.
        Place(field, FieldLeft, 330 + i * RowPitch, FieldWidth, FieldHeight);
        Place(cLgd[std::size_t(i)], FieldLeft, 90 + i * RowPitch, 3000, 240);
    }
    cNotes = new QPlainTextEdit(this);
    cNotes->setObjectName(QStringLiteral("cTxt4"));
    cNotes->installEventFilter(this);
    Place(cLgd[4], FieldLeft, 90 + 4 * RowPitch, 3000, 240);
    Place(cNotes, FieldLeft, 330 + 4 * RowPitch, FieldWidth, NotesHeight);
    for (int i = 1; i <= 3; ++i) {
        cOpt[std::size_t(i)] = new QCheckBox(this);
        cOpt[std::size_t(i)]->setObjectName(QStringLiteral("cOpt%1").arg(i));
        SetTag(cOpt[std::size_t(i)], QStringLiteral("*"));
        Place(cOpt[std::size_t(i)], DefaultRight + 45, 90 + i * RowPitch, 255, 240);
    }
    cBtn = new QPushButton(this);
    cBtn->setObjectName(QStringLiteral("cBtn"));
    cBtn->setAutoDefault(true);
    SetTag(cBtn, QStringLiteral("5A01"));

    // 1. Caption; captions; events off until the fields are filled.
    SetClientTwips(InnerWidth, InnerHeight);
    setWindowTitle(PlainCaption(c, 0x5A00));
    ApplyCaptions(this, c);
    // 2. "Default" ends at 5550 twips; the boxes' tool tip.
    for (int i = 5; i <= 7; ++i) {
        QLabel* label = cLgd[std::size_t(i)];
        // The caption's pixel width is turned into twips so its right edge lands on 5550: 100
        // pixels at 15 twips per pixel start it at 4050. Label 5 goes on row 1, 6 on row 2 and 7
        // on row 3.
        const double width = QFontMetrics(label->font()).horizontalAdvance(label->text()) * s.twipsPerPixelX;
        Place(label, DefaultRight - width, 90 + (i - 4) * RowPitch, width, 240);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cOpt[std::size_t(i - 4)]->setToolTip(c.LookupText(0x5A20));
    }
    // 3. The fields from the information; a box ticked where its default is the field's text.
    const PatternInfo& info = s.work.info;
    const QString values[4] = {info.Title, info.Author, info.RightsNotice, info.WebSite};
    for (int i = 0; i < 4; ++i) cTxt[std::size_t(i)]->setText(values[i]);
    cNotes->setPlainText(info.Notes);
    for (int i = 1; i <= 3; ++i) {
        const QString& d = s.settings.defaultInfo[std::size_t(i - 1)];
        // Field i pairs with default i - 1; an empty default never ticks its box.
        cOpt[std::size_t(i)]->setChecked(!d.isEmpty() && d == values[i]);
        // Called directly because the toggled handler is connected only further down.
        ShowLock(i);
    }
    // 4. Events on; the button centred.
    for (int i = 0; i < 4; ++i) connect(cTxt[std::size_t(i)], &QLineEdit::textEdited, this, [this] { OnTyped(); });
    connect(cNotes, &QPlainTextEdit::textChanged, this, [this] { OnTyped(); });
    for (int i = 1; i <= 3; ++i) {
        // toggled relocks the field on every change of the box; clicked, which only a user's click
        // emits, stores the default.
        connect(cOpt[std::size_t(i)], &QCheckBox::toggled, this, [this, i] { ShowLock(i); });
        connect(cOpt[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { OnDefaultClicked(i); });
    }
    connect(cBtn, &QPushButton::clicked, this, [this] { Quit(); });
    updating_ = false;
    Place(cBtn, (InnerWidth - 1500) / 2, ButtonTop, 1500, 375);
    setTabOrder(cTxt[0], cTxt[1]);
    setTabOrder(cTxt[1], cOpt[1]);
    setTabOrder(cOpt[1], cTxt[2]);
    setTabOrder(cTxt[2], cOpt[2]);
    setTabOrder(cOpt[2], cTxt[3]);
    setTabOrder(cTxt[3], cOpt[3]);
    setTabOrder(cOpt[3], cNotes);
    setTabOrder(cNotes, cBtn);
    cNotes->setTabChangesFocus(true);
}

void SetInfo::ShowLock(int i) {
    const bool enabled = !cOpt[std::size_t(i)]->isChecked();
    cTxt[std::size_t(i)]->setEnabled(enabled);
    // The label reads grey while its field is locked.
    cLgd[std::size_t(i)]->setEnabled(enabled);
}

void SetInfo::OnDefaultClicked(int i) {
    if (updating_) return;
    // After the sound, the field's text is stored trimmed, so "  x  " becomes "x".
    PlaySound(ctx_, 1, true);
    // The field's text becomes the default whether the box became ticked or not.
    ctx_.state.settings.defaultInfo[std::size_t(i - 1)] = cTxt[std::size_t(i)]->text().trimmed();
}

void SetInfo::OnTyped() {
    // Any typing marks the work unsaved, even when the text ends up as it was.
    if (!updating_) ctx_.state.work.saved = false;
}

bool SetInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        (watched == cNotes || std::find(cTxt.begin(), cTxt.end(), watched) != cTxt.end())) {
        // Focus entering any of the five fields sounds. A one-line field's select-all is queued
        // with the field as context, so it is dropped if the field is destroyed first.
        PlaySound(ctx_, 1, true);
        // A one-line field shows its whole text selected (after the click that placed the caret).
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && watched == cTxt[0] && cTxt[0]->text().trimmed().isEmpty()) {
        // Focus leaving a title that is empty or only spaces refills it with a catalog text, so
        // the title is never left blank.
        updating_ = true;
        cTxt[0]->setText(ctx_.state.catalog.LookupText(0x2F01));
        updating_ = false;
    }
    return ConvertDialog::eventFilter(watched, event);
}

void SetInfo::Quit() {
    AppState& s = ctx_.state;
    // Only the five fields go to SetInformation; the defaults were written as the boxes were
    // clicked.
    PatternInfo typed;
    typed.Title = cTxt[0]->text();
    typed.Author = cTxt[1]->text();
    typed.RightsNotice = cTxt[2]->text();
    typed.WebSite = cTxt[3]->text();
    typed.Notes = cNotes->toPlainText();
    SetInformation(s.work, WorkEnvOf(s), typed);
    Finish(1);
}

void SetInfo::reject() {
    AppState& s = ctx_.state;
    // Puts back the saved flag that OnTyped may have cleared and the defaults that
    // OnDefaultClicked may have written.
    s.work.saved = savedBefore_;
    s.settings.defaultInfo = defaultsBefore_;
    Finish(0);
}

}  // namespace bw

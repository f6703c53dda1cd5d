/*
 * Shows one tile per thread texture, each a swatch of the sample colour rendered under that
 * texture, with the shading contrast on a slider and the realistic view on a check box. The
 * constructor places the widgets in twips through Px and Py, sets the controls from the settings
 * while updatingControls_ is raised, then calls OnContrast to render every tile. Texture and
 * contrast go into the settings as soon as they change. The check box is read only in Apply, which
 * Escape also reaches through reject.
 */
#include "ui/dialogs/SelTexture.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"
#include "ui/dialogs/DialogBase.h"

namespace bw {
namespace {

constexpr double InnerWidth = 6390, InnerHeight = 3000;
constexpr int TileWidth = 94, TileHeight = 30;
constexpr int Sunken = 3, RedSunken = 16 + 3;

}  // namespace

SelTexture::SelTexture(AppContext& ctx, QWidget* owner, WindowColour sample)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx), sample_(sample) {
    AppState& s = ctx.state;
    setModal(true);
    setObjectName(QStringLiteral("SelTexture"));
    SetTag(this, QStringLiteral("5D00"));
    for (int k = 0; k < ThreadTextureCount; ++k) {
        cTex[k] = new QLabel(this);
        cTex[k]->setObjectName(QStringLiteral("cTex%1").arg(k));
        cTex[k]->setCursor(Qt::PointingHandCursor);
        cTex[k]->installEventFilter(this);
    }
    cOpt = new QCheckBox(this);
    cOpt->setObjectName(QStringLiteral("cOpt0"));
    SetTag(cOpt, QStringLiteral("*"));
    eOpt = new QLabel(this);
    eOpt->setObjectName(QStringLiteral("eOpt0"));
    SetTag(eOpt, QStringLiteral("5D03"));
    eOpt->installEventFilter(this);
    cCon = MakeSlider(this);
    cCon->setObjectName(QStringLiteral("cCon"));
    cCon->setRange(0, 10);
    cCon->setPageStep(2);
    cCon->setSingleStep(1);
    eLgd = new QLabel(this);
    eLgd->setObjectName(QStringLiteral("eLgd0"));
    SetTag(eLgd, QStringLiteral("5D02"));
    eLgd->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    cBtn = new QPushButton(this);
    cBtn->setObjectName(QStringLiteral("cBtn0"));
    SetTag(cBtn, QStringLiteral("5D01"));
    cBtn->setDefault(true);

    // 1. Size, centred on the owner, and the captions.
    setFixedSize(Px(InnerWidth), Py(InnerHeight));
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
    }
    ApplyCaptions(this, s.catalog);
    // 2-3. The tiles: rows of four, four and three.
    for (int k = 0; k < ThreadTextureCount; ++k) {
        // Tile k goes in column k % 4 and row k / 4: tile 5 sits in column 1, row 1, at 1710 twips
        // across and 750 down. Only the position is converted; the size stays the image's fixed 94
        // by 30 pixels.
        cTex[k]->setGeometry(Px((k % 4) * 1560 + 150), Py((k / 4) * 600 + 150), TileWidth, TileHeight);
        cTex[k]->setVisible(true);
    }
    // 5. The controls below the tiles.
    const double w = InnerWidth, h = InnerHeight;
    cOpt->setGeometry(Px(150), Py(h - 1050), Px(255), Py(255));
    eOpt->setGeometry(Px(420), Py(h - 1050), Px(3000), Py(255));
    cCon->setGeometry(Px(w / 2 - 1650), Py(h - 450), Px(1650), Py(255));
    eLgd->setGeometry(Px(w / 2 - 1650), Py(h - 675), Px(1650), Py(225));
    cBtn->setGeometry(Px(w / 2 + 150), Py(h - 450 - 60), Px(1500), Py(375));
    setTabOrder(cOpt, cCon);
    setTabOrder(cCon, cBtn);
    connect(cCon, &QScrollBar::valueChanged, this, &SelTexture::OnContrast);
    connect(cOpt, &QCheckBox::clicked, this, [this] {
        if (!updatingControls_) PlaySound(ctx_, 1, true);
    });
    connect(cBtn, &QPushButton::clicked, this, &SelTexture::Apply);

    // 4. The current choices, then every tile drawn.
    updatingControls_ = true;
    cOpt->setChecked(s.settings.realisticView);
    s.muteNextSound = true;
    // The slider holds tenths from 0 to 10: a contrast of 0.7 becomes 7, and OnContrast turns 7
    // back into 0.7.
    cCon->setValue(static_cast<int>(std::nearbyint(s.settings.realisticContrast * 10)));
    updatingControls_ = false;
    // Called directly because the slider's handler returned early while updatingControls_ was set,
    // and setValue emits nothing when the value equals the slider's starting 0.
    OnContrast();
}

// Converts twips to whole pixels, rounded to nearest: 1500 twips at 15 twips per pixel give 100.
int SelTexture::Px(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelX)); }
int SelTexture::Py(double twips) const { return static_cast<int>(std::lround(twips / ctx_.state.twipsPerPixelY)); }

// Tile k: its swatch with a sunken frame, red for the chosen texture.
void SelTexture::ShowTile(int k, int style) {
    QImage& tile = tiles_[static_cast<std::size_t>(k)];
    tile = QImage(TileWidth, TileHeight, QImage::Format_RGB32);
    // The label's window colour fills any part the swatch leaves uncovered. The painter's scope
    // ends before Draw3DFrame works on the same image.
    tile.fill(cTex[k]->palette().color(QPalette::Window));
    {
        QPainter p(&tile);
        p.drawImage(0, 0, swatches_[static_cast<std::size_t>(k)]);
    }
    Draw3DFrame(tile, 0, 0, TileWidth - 1, TileHeight - 1, style, palette());
    cTex[k]->setPixmap(QPixmap::fromImage(tile));
}

void SelTexture::OnContrast() {
    if (updatingControls_) return;
    AppState& s = ctx_.state;
    PlaySound(ctx_, 1, true);
    s.settings.realisticContrast = cCon->value() / 10.0;
    const int chosen = s.settings.stitchTexture;
    // RenderThreadSwatch reads the texture from the settings, so each tile is rendered with
    // stitchTexture set to k and the thread look invalidated. Afterwards the chosen texture is put
    // back and the look invalidated again for the rest of the program.
    for (int k = 0; k < ThreadTextureCount; ++k) {
        s.settings.stitchTexture = k;
        s.look.threads.Invalidate();
        swatches_[static_cast<std::size_t>(k)] = RenderThreadSwatch(s, sample_);
        ShowTile(k, k == chosen ? RedSunken : Sunken);
    }
    s.settings.stitchTexture = chosen;
    s.look.threads.Invalidate();
}

void SelTexture::OnTile(int i) {
    AppState& s = ctx_.state;
    PlaySound(ctx_, 1, true);
    const int previous = s.settings.stitchTexture;
    // The stored value may lie outside the tiles, e.g. -1. Only a valid one loses its red frame,
    // so tiles_ is never indexed out of range.
    if (previous >= 0 && previous < ThreadTextureCount) ShowTile(previous, Sunken);
    s.settings.stitchTexture = i;
    s.look.threads.Invalidate();
    ShowTile(i, RedSunken);
}

void SelTexture::Apply() {
    PlaySound(ctx_, 1, true);
    // Texture and contrast are already in the settings; only the realistic flag waits for Apply.
    ctx_.state.settings.realisticView = cOpt->isChecked();
    ctx_.state.skipNextActivation = true;
    accept();
}

void SelTexture::reject() { Apply(); }

void SelTexture::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        PlaySound(ctx_, 2, false);
        PointAtDefaultButton(cBtn);
    }
}

bool SelTexture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == eOpt) {
            // setChecked does not emit clicked, so a click on the caption toggles the box without
            // the box's own sound. Returning true keeps the press from reaching the label.
            cOpt->setChecked(!cOpt->isChecked());
            cOpt->setFocus();
            return true;
        }
        for (int k = 0; k < ThreadTextureCount; ++k)
            if (watched == cTex[k]) {
                OnTile(k);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace bw

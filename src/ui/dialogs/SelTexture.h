// The thread texture dialog: eleven tiles showing a sample thread in each thread texture, the
// contrast of the shading and the realistic view switch. The texture and the contrast take
// effect at once; the realistic switch when Apply is pressed. There is no cancel.
#pragma once

#include <QDialog>
#include <array>

#include "image/PixelBuffer.h"
#include "model/look/ThreadTexture.h"
#include "ui/common/Shell.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace bw {

class SelTexture : public QDialog {
    Q_OBJECT
public:
    // `sample` is the thread colour the tiles show (a window colour).
    SelTexture(AppContext& ctx, QWidget* owner, WindowColour sample);

    std::array<QLabel*, ThreadTextureCount> cTex{};
    QCheckBox* cOpt = nullptr;  // cOpt(0)
    QLabel* eOpt = nullptr;     // eOpt(0)
    QScrollBar* cCon = nullptr;
    QLabel* eLgd = nullptr;       // eLgd(0)
    QPushButton* cBtn = nullptr;  // cBtn(0)

    // A tile's picture as last drawn (its swatch and frame).
    const QImage& TilePicture(int k) const { return tiles_[static_cast<std::size_t>(k)]; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the dialog as Apply does: it has no other button.
    void reject() override;

private:
    int Px(double twips) const;
    int Py(double twips) const;
    void OnContrast();
    void OnTile(int i);
    void Apply();
    void ShowTile(int k, int style);

    AppContext& ctx_;
    WindowColour sample_;
    bool updatingControls_ = false;
    std::array<QImage, ThreadTextureCount> tiles_{};
    std::array<QImage, ThreadTextureCount> swatches_{};
};

}  // namespace bw

// The conversion dialog: the thread palettes, the chosen palette's threads with their swatches,
// and a preview of the picture in thread colours. Choosing a palette maps the picture's colours
// to its threads; Apply keeps that mapping as the dialog's answer, Quit does not.
#pragma once

#include <array>
#include <vector>

#include "model/palette/Conversion.h"
#include "model/palette/Palette.h"
#include "ui/common/SwatchList.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/PtnConvHost.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace bw {

// How the command turns the picture into threads once the dialog is applied: each colour to its
// nearest thread (colours may share one), or exactly as many distinct threads as it has colours.
enum class ConversionRoad { NearestThreads, DistinctThreads };

class PtnConv : public ConvertDialog {
    Q_OBJECT
public:
    PtnConv(AppContext& ctx, PtnConvHost& host);
    ~PtnConv() override;

    std::array<QLabel*, 3> cLgd{};
    QListWidget* cPal = nullptr;
    QLabel* cPrv = nullptr;
    QListWidget* cFls = nullptr;
    QCheckBox* cOpt = nullptr;
    QLabel* eOpt = nullptr;
    QCheckBox* cDst = nullptr;  // exactly as many distinct threads as colours
    QLabel* eDst = nullptr;
    std::array<QLabel*, 2> cPic{};  // 1 the preview; 0 is the full-size picture kept in preview_
    std::array<QPushButton*, 2> cBtn{};

    const LoadedPalette& Palette() const { return palette_; }
    const std::vector<PaletteFile>& Palettes() const { return palettes_; }
    // The preview's size in twips.
    double PreviewWidthTwips() const { return previewW_; }
    double PreviewHeightTwips() const { return previewH_; }
    // The full-size picture in thread colours (cPic(0)).
    const PixelBuffer& PreviewPicture() const { return preview_; }

    // The answer: whether Apply was pressed, and the lookup from the picture's colours to the
    // entries of the thread table that the chosen palette gave.
    bool Applied() const { return applied_; }
    const ColourLookup& Lookup() const { return lookup_; }
    // The road to run; with DistinctThreads the lookup is not used and the command reduces the
    // picture onto Palette() itself.
    ConversionRoad Road() const { return road_; }
    // The number of distinct threads that road gives for the chosen palette: the picture's
    // colours, as far as the palette has threads of distinct colour.
    int DistinctCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* DefaultButton() const override;
    void Quit() override;

private:
    void OnPaletteChosen();
    void OnPreviewSwitched();
    void OnDistinctSwitched();
    void MapColours();
    void RenderPreview();
    void SetWidthForPreview(bool centreOnOwner);
    void PlaceButtons();
    void WriteTitles();
    void Apply();
    void EndSwatches();

    PtnConvHost& host_;
    ColourLookup lookup_;
    bool applied_ = false;
    ConversionRoad road_ = ConversionRoad::NearestThreads;
    std::vector<PaletteFile> palettes_;
    LoadedPalette palette_;
    bool usable_ = false;
    bool loading_ = true;  // the dialog's events are off while it loads
    double previewW_ = 0, previewH_ = 0;
    PixelBuffer preview_;
    SwatchList swatches_;
};

}  // namespace bw

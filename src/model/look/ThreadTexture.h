// Realistic thread swatches: a small palette bitmap (a thread template, "Palettes/_Thread<k>.bmp",
// k = 0..10) whose colour-table entries 0..6 are a grey ramp; a swatch of a thread colour is the
// template with those seven entries recoloured, each a shade of the colour's luma given by one
// of seven shading factors. Recolouring the table, not the pixels, keeps a swatch cheap.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "image/PixelBuffer.h"

namespace bw {

inline constexpr int ThreadTextureCount = 11;
inline constexpr int ShadedEntries = 7;
// Where the colour table of a template starts (behind the 14 + 40 byte headers).
inline constexpr int ColourTableOffset = 54;

// The seven shading factors of texture `texture` (0..10, clamped) at contrast `contrast`
// (0.0..1.0): base − contrast × slope, or 1.
std::array<float, ShadedEntries> ShadingFactors(int texture, double contrast);

// The colour-table entries (blue, green, red, 0) of the seven shades of `colour` (a window
// colour): luma × factor with the colour's own chroma.
std::array<std::array<std::uint8_t, 4>, ShadedEntries> ShadeEntries(WindowColour colour,
                                                                    const std::array<float, ShadedEntries>& factors);

// True when `bytes` are a thread template: an uncompressed 4- or 8-bit BMP with a 40-byte info
// header, so that its colour table starts at byte 54, holding at least seven entries.
bool IsThreadTemplate(const QByteArray& bytes);

// Writes the seven shades of `colour` into the colour table of the template `bytes`; false (and
// nothing written) when they are no thread template.
bool RecolourThreadTemplate(QByteArray& bytes, WindowColour colour, const std::array<float, ShadedEntries>& factors);

// The template path of texture `k` in the palettes folder.
QString ThreadTemplatePath(const QString& palettesFolder, int k);

// Renders swatches from the template of one texture and contrast. Prepared lazily: the first
// Render after the texture or contrast changed reads the template again (and leaves a copy of
// it as the working copy). A missing or unreadable template makes Render return a null image.
class ThreadSwatchRenderer {
public:
    // Forgets the prepared template (the texture number or contrast changed).
    void Invalidate() { prepared_ = false; }
    bool Prepared() const { return prepared_; }

    // The swatch of `colour` for template `texture` at `contrast`; the template is read from
    // `palettesFolder` and copied to `workingCopy` (when not empty) whenever it is prepared.
    QImage Render(WindowColour colour, const QString& palettesFolder, int texture, double contrast,
                  const QString& workingCopy = {});

private:
    bool Prepare(const QString& palettesFolder, int texture, double contrast, const QString& workingCopy);

    bool prepared_ = false;
    bool usable_ = false;
    int texture_ = -1;
    double contrast_ = -1;
    QString folder_;
    std::array<float, ShadedEntries> factors_{};
    QByteArray bytes_;  // the working copy
    QImage image_;      // the working copy decoded; its first seven table entries are rewritten
};

}  // namespace bw

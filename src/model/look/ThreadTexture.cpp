/*
 * Builds thread swatches from a palette bitmap template by rewriting the first seven entries of
 * its colour table with shades of a thread colour. ShadingFactors turns one row of FactorTable and
 * a contrast into seven luma factors. ShadeEntries turns a colour and those factors into table
 * entries, and RecolourThreadTemplate writes them into the template bytes. ThreadSwatchRenderer
 * keeps the template bytes and their decoded indexed image between calls. Render prepares them
 * again only when the folder, texture or contrast differs from the last Prepare, then recolours
 * both the bytes and the decoded image's table with the same entries.
 */
#include "model/look/ThreadTexture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "image/ColourSpace.h"
#include "model/files/SafeFiles.h"

namespace bw {
namespace {

struct Factor {
    double base, slope;  // slope 0 with base 1: fixed at 1
};

constexpr Factor One{1, 0};

// Base and slope of f0..f6 for each texture.
constexpr std::array<std::array<Factor, ShadedEntries>, ThreadTextureCount> FactorTable{{
    {{{.75, .33}, {.90, .13}, {.83, .28}, One, {.78, .33}, {.94, .11}, {.87, .21}}},
    {{{.84, .37}, {.95, .12}, {.90, .15}, One, {.92, .18}, {.98, .07}, {.86, .33}}},
    {{{.65, .32}, {.86, .15}, {.77, .23}, One, {.72, .28}, {.91, .08}, {.81, .18}}},
    {{{.80, .39}, {.94, .13}, One, {.87, .27}, {.97, .05}, {.90, .19}, {.83, .34}}},
    {{{.75, .46}, {.94, .15}, {.88, .29}, {.83, .35}, One, {.91, .21}, {.96, .07}}},
    {{{.70, .18}, {.86, .05}, One, {.77, .13}, {.92, .02}, {.80, .09}, {.71, .18}}},
    {{{.87, .27}, {.95, .13}, {.99, .03}, {.90, .21}, {.97, .08}, {.92, .16}, One}},
    {{{.71, .46}, {.91, .19}, {.82, .35}, {.85, .28}, {.96, .07}, {.77, .41}, One}},
    {{{.64, .45}, {.86, .15}, One, {.78, .33}, {.92, .08}, {.81, .23}, {.70, .40}}},
    {{{.83, .37}, {.92, .18}, {.87, .31}, {.97, .07}, {.89, .25}, {.95, .12}, One}},
    {{{.54, .12}, {.81, .02}, {.67, .07}, One, {.90, .01}, {.61, .09}, {.74, .05}}},
}};

// Reads a little-endian 32-bit value from bytes at..at+3. The top byte is widened to uint32 before
// its 24-bit shift, so a byte above 0x7F cannot overflow a signed int. The caller must keep at + 3
// inside the array.
std::uint32_t U32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
int U16(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

}  // namespace

// The texture is clamped to 0..10, so any number picks a row; the contrast is not clamped.
// Example: row 0 at contrast 0.5 gives .75 − 0.5 × .33 = 0.585 for entry 0, while a One entry
// stays 1 at every contrast.
std::array<float, ShadedEntries> ShadingFactors(int texture, double contrast) {
    const auto& row = FactorTable[static_cast<std::size_t>(std::clamp(texture, 0, ThreadTextureCount - 1))];
    std::array<float, ShadedEntries> f{};
    for (int k = 0; k < ShadedEntries; ++k) f[k] = static_cast<float>(row[k].base - contrast * row[k].slope);
    return f;
}

std::array<std::array<std::uint8_t, 4>, ShadedEntries> ShadeEntries(WindowColour colour,
                                                                    const std::array<float, ShadedEntries>& factors) {
    // Window colours hold red in the low byte, so the channels are taken low to high. Only the
    // luma is scaled below; cb and cr pass back unchanged, so every shade keeps the colour's
    // chroma.
    const jfif::Components c = jfif::FromRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    std::array<std::array<std::uint8_t, 4>, ShadedEntries> out{};
    for (int k = 0; k < ShadedEntries; ++k) {
        const int y = static_cast<int>(std::nearbyint(c.y * static_cast<double>(factors[k])));
        int r, g, b;
        jfif::ToRgb(y, c.cb, c.cr, r, g, b);
        // BMP colour-table order: blue, green, red, then a reserved zero byte.
        out[k] = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
    }
    return out;
}

bool IsThreadTemplate(const QByteArray& b) {
    // The minimum is 82 bytes: 54 header bytes plus seven 4-byte entries. This keeps every header
    // field read below, and the seven entries RecolourThreadTemplate writes, inside the array.
    if (b.size() < ColourTableOffset + 4 * ShadedEntries || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t infoSize = U32(b, 14), pixelsAt = U32(b, 10), compression = U32(b, 30), used = U32(b, 46);
    const int bits = U16(b, 28);
    if (infoSize != 40 || compression != 0 || (bits != 4 && bits != 8)) return false;
    // A used-colour count of 0 means the full table for the bit depth: 16 entries at 4 bits, 256
    // at 8. Example: 4 bits with used = 5 is refused, since fewer than seven entries exist.
    const std::uint32_t entries = used == 0 ? (1u << bits) : used;
    if (entries < ShadedEntries || entries > (1u << bits)) return false;
    // The colour table lies before the pixels and inside the file.
    return pixelsAt >= ColourTableOffset + 4 * entries && pixelsAt <= static_cast<std::uint32_t>(b.size());
}

bool RecolourThreadTemplate(QByteArray& bytes, WindowColour colour, const std::array<float, ShadedEntries>& factors) {
    if (!IsThreadTemplate(bytes)) return false;
    const auto entries = ShadeEntries(colour, factors);
    for (int k = 0; k < ShadedEntries; ++k)
        for (int i = 0; i < 3; ++i) bytes[ColourTableOffset + 4 * k + i] = static_cast<char>(entries[k][i]);
    return true;
}

QString ThreadTemplatePath(const QString& palettesFolder, int k) {
    return palettesFolder + QStringLiteral("/_Thread") + QString::number(k) + QStringLiteral(".bmp");
}

bool ThreadSwatchRenderer::Prepare(const QString& palettesFolder, int texture, double contrast,
                                   const QString& workingCopy) {
    // State is reset before any read, so a failed step leaves prepared_ true and usable_ false.
    // Render then returns null images without retrying until the folder, texture or contrast
    // changes, or Invalidate is called.
    prepared_ = true;
    usable_ = false;
    texture_ = texture;
    contrast_ = contrast;
    folder_ = palettesFolder;
    factors_ = ShadingFactors(texture, contrast);
    image_ = QImage();
    // A template is a few kilobytes; anything far larger is no template.
    if (!ReadFileBytes(ThreadTemplatePath(palettesFolder, texture), 4 * 1024 * 1024, bytes_)) return false;
    if (!IsThreadTemplate(bytes_)) return false;
    // The working copy on disk is written without durability, and a failed write is ignored;
    // bytes_ stays the in-memory working copy either way.
    if (!workingCopy.isEmpty()) WriteFileBytes(workingCopy, bytes_, nullptr, false);
    QBuffer buffer(&bytes_);
    QImageReader reader(&buffer, "bmp");
    QImage decoded;
    // Only an 8-bit indexed decode with at least seven table entries is kept, because Render
    // rewrites entries 0..6 of image_'s table with setColor.
    if (!reader.read(&decoded) || decoded.format() != QImage::Format_Indexed8 || decoded.colorCount() < ShadedEntries)
        return false;
    image_ = decoded;
    usable_ = true;
    return true;
}

QImage ThreadSwatchRenderer::Render(WindowColour colour, const QString& palettesFolder, int texture, double contrast,
                                    const QString& workingCopy) {
    if (!prepared_ || texture != texture_ || contrast != contrast_ || palettesFolder != folder_)
        Prepare(palettesFolder, texture, contrast, workingCopy);
    if (!usable_) return {};
    // The same entries the working copy's colour table receives.
    RecolourThreadTemplate(bytes_, colour, factors_);
    // Entries are (b, g, r, 0), so each QImage colour is built from indices 2, 1, 0.
    const auto entries = ShadeEntries(colour, factors_);
    for (int k = 0; k < ShadedEntries; ++k) image_.setColor(k, qRgb(entries[k][2], entries[k][1], entries[k][0]));
    return image_;
}

}  // namespace bw

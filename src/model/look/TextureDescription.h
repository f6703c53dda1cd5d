// The description file that goes with a window texture: "Textures/<picture>.txt" holds entries
// "key = value" that colour the controls and choose how the picture covers a window.
//
//   BACKCOLOR  hexadecimal window colour (0x00BBGGRR) of the controls' background
//   FORECOLOR  the same for their text
//   GREYCOLOR  the same for inactive labels
//   METHOD     0 tile, 1 stretch a cut-out, 2 stretch the whole picture
//
// Entries are separated by line ends or commas; a field in double quotes is taken without them;
// an entry starting with ";" is a comment; keys are case-insensitive; other keys, entries
// without "=" and entries that cannot be read are skipped, each on its own.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace bw {

enum class PaintMethod { Tile = 0, StretchCutOut = 1, StretchAll = 2 };

struct TextureDescription {
    std::optional<std::uint32_t> backColour;  // window colours, 0x00BBGGRR
    std::optional<std::uint32_t> foreColour;
    std::optional<std::uint32_t> greyColour;
    PaintMethod method = PaintMethod::Tile;

    bool AnyOverride() const { return backColour || foreColour || greyColour; }
    bool operator==(const TextureDescription&) const = default;
};

// Reads the entries of a description file's bytes (single-byte text). Never fails: what cannot
// be read is left at its default.
TextureDescription ReadTextureDescription(const QByteArray& bytes);

// The description file of texture `picture` in `texturesFolder`, read when it exists (at most
// 64 KiB of it); the defaults otherwise.
TextureDescription ReadTextureDescriptionFile(const QString& texturesFolder, const QString& picture);

}  // namespace bw

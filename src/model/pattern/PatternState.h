// The pattern-level state saved with every step: whether the picture has been converted to
// threads, with which palette, and the table tying every picture colour to its thread.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "image/PixelBuffer.h"

namespace bw {

// One picture colour with its thread. Colours are window colours R + 256 G + 65536 B.
struct ThreadRecord {
    WindowColour SourceColour = 0;
    WindowColour ThreadColour = 0;
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    QString Reference;
    QString Name;
    std::int32_t StitchCount = 0;

    bool operator==(const ThreadRecord&) const = default;
};

inline constexpr int MaxThreads = 255;

struct PatternState {
    std::int16_t Converted = 0;  // 0 a picture; any other value (-1) converted to threads
    QString PaletteCode;         // exactly three characters
    QString PaletteName;
    std::int16_t ColourCount = 0;  // valid entries of Threads, 0..255
    // Entries 1..255 as Threads[0..254]; entries past ColourCount are stale.
    std::array<ThreadRecord, MaxThreads> Threads;

    bool IsConverted() const { return Converted != 0; }
};

}  // namespace bw

/*
 * Maps each of a pattern's source colours to the nearest thread of a loaded palette, then repaints
 * a picture with those threads. Colours are compared in YCbCr by squared distance over the
 * palette's colour index. ConvertColours assigns a thread to every pattern thread record and fills
 * a ColourLookup with (source colour, record number) pairs. ReplaceColours relies on that lookup:
 * it finds each pixel there, rewrites the pixel with its record's thread colour and can count
 * stitches per record.
 */
#include "model/palette/Conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bw {
namespace {

// Rounds to nearest (halves to even under the default rounding mode), then clamps into 0..255.
int Component(double v) {
    const double r = std::nearbyint(v);
    return static_cast<int>(std::clamp(r, 0.0, 255.0));
}

}  // namespace

YCbCr ToYCbCr(WindowColour c) {
    const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Example: pure red (0x0000FF) gives Y 76.245 → 76, Cb 84.97 → 85, and Cr 255.5 → 256, which
    // is clamped to 255.
    return {Component(0.299 * r + 0.587 * g + 0.114 * b), Component(-0.168736 * r - 0.331264 * g + 0.5 * b + 128),
            Component(0.5 * r - 0.418688 * g - 0.081312 * b + 128)};
}

namespace {

// The YCbCr of the palette's threads in colour index order.
std::vector<YCbCr> IndexColours(const LoadedPalette& palette) {
    std::vector<YCbCr> out;
    out.reserve(palette.ColourIndex.size());
    for (const ColourIndexItem& item : palette.ColourIndex)
        out.push_back(ToYCbCr(palette.Threads[static_cast<std::size_t>(item.thread - 1)].Colour));
    return out;
}

// Returns a position in colour-index order, not a thread number, and −1 for an empty index. The
// largest possible distance, 3 × 255², lies far below the starting bound.
int Nearest(const YCbCr& c, const std::vector<YCbCr>& index) {
    int kept = -1;
    std::int64_t least = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t k = 0; k < index.size(); ++k) {
        const std::int64_t dy = index[k].y - c.y, db = index[k].cb - c.cb, dr = index[k].cr - c.cr;
        const std::int64_t d = dy * dy + db * db + dr * dr;
        // The first distance is compared with the largest 32-bit value; ties keep the earlier item.
        if (d < least || (kept < 0 && d == least)) {
            least = d;
            kept = static_cast<int>(k);
        }
    }
    return kept;
}

}  // namespace

int NearestThread(WindowColour colour, const LoadedPalette& palette) {
    return Nearest(ToYCbCr(colour), IndexColours(palette));
}

void ColourLookup::Rebuild(std::vector<std::pair<WindowColour, int>> pairs) {
    // The sort is stable, so pairs with equal colours keep their given order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    pairs_ = std::move(pairs);
}

int ColourLookup::FindColour(WindowColour colour) const {
    // Positions 1..n; the middle rounds halves to the even position.
    int lo = 1, hi = static_cast<int>(pairs_.size());
    while (lo <= hi) {
        const int sum = lo + hi;
        // Example: lo 1 and hi 2 give sum 3 and middle 1, which is odd, so 2 is used; lo 1 and hi
        // 4 give sum 5 and middle 2, which is kept.
        int middle = sum / 2;
        if ((sum & 1) && (middle & 1)) ++middle;
        const auto& [c, entry] = pairs_[static_cast<std::size_t>(middle - 1)];
        if (c == colour) return entry;
        if (colour < c) hi = middle - 1;
        else lo = middle + 1;
    }
    // 0 means not found, including for an empty table, since entry numbers start at 1.
    return 0;
}

void AssignThread(ThreadRecord& e, const PaletteThread& t) {
    e.ThreadColour = t.Colour;
    e.Reference = t.Reference;
    e.Name = t.Name;
    // Window colours hold red in the low byte. The stitch count restarts at zero for the new
    // thread.
    e.Red = static_cast<std::uint8_t>(t.Colour & 0xFF);
    e.Green = static_cast<std::uint8_t>((t.Colour >> 8) & 0xFF);
    e.Blue = static_cast<std::uint8_t>((t.Colour >> 16) & 0xFF);
    e.StitchCount = 0;
}

bool ConvertColours(PatternState& state, const LoadedPalette& palette, ColourLookup& lookup) {
    // Nothing changes when the palette has no colour index, so Nearest below always returns a
    // valid position.
    if (palette.ColourIndex.empty()) return false;
    const std::vector<YCbCr> index = IndexColours(palette);
    const int n = std::clamp<int>(state.ColourCount, 0, MaxThreads);
    std::vector<std::pair<WindowColour, int>> pairs;
    pairs.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        ThreadRecord& e = state.Threads[static_cast<std::size_t>(i - 1)];
        const int k = Nearest(ToYCbCr(e.SourceColour), index);
        AssignThread(e, palette.Threads[static_cast<std::size_t>(palette.ColourIndex[std::size_t(k)].thread - 1)]);
        // The lookup maps a source colour to its 1-based thread record number.
        pairs.emplace_back(e.SourceColour, i);
    }
    lookup.Rebuild(std::move(pairs));
    return true;
}

std::int64_t ReplaceColours(const PixelBuffer& picture, PatternState& state, const ColourLookup& lookup, bool count,
                            PixelBuffer& target, const std::function<void(float)>& progress) {
    // When picture and target are the same buffer, the pixels are replaced in place.
    if (&target != &picture) target = picture;
    std::int64_t missing = 0;
    const int w = target.width, h = target.height;
    // The pixels are walked as one contiguous block of rows, each w pixels wide.
    PixelColour* row = target.pixels.data();
    // Runs of one colour are common: the last colour found needs no search.
    PixelColour lastIn = BackgroundMarker, lastOut = BackgroundMarker;
    int lastEntry = 0;
    for (int y = 0; y < h; ++y, row += w) {
        for (int x = 0; x < w; ++x) {
            const PixelColour c = row[x];
            if (c == BackgroundMarker) continue;
            // A missing colour leaves lastEntry at 0, so the next pixel is searched again even
            // when it has the same colour.
            if (c != lastIn || lastEntry == 0) {
                // The lookup is keyed by window colours, so each pixel passes through SwapRedBlue
                // first. The replacement below is packed with red in the high byte.
                const int i = lookup.FindColour(SwapRedBlue(c));
                lastIn = c;
                lastEntry = i >= 1 && i <= MaxThreads ? i : 0;
                if (lastEntry) {
                    const ThreadRecord& e = state.Threads[static_cast<std::size_t>(lastEntry - 1)];
                    lastOut = (PixelColour(e.Red) << 16) | (PixelColour(e.Green) << 8) | e.Blue;
                }
            }
            // A pixel with no matching colour keeps its value and is counted in the returned
            // total. Background pixels are neither changed nor counted.
            if (!lastEntry) {
                ++missing;
                continue;
            }
            if (count) ++state.Threads[static_cast<std::size_t>(lastEntry - 1)].StitchCount;
            row[x] = lastOut;
        }
        // Progress is reported after each row and ends at 1. When h is 0 there are no rows and no
        // call.
        if (progress) progress(float(y + 1) / float(h));
    }
    return missing;
}

}  // namespace bw

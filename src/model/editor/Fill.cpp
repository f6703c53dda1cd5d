#include "model/editor/Fill.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "image/FillPatterns.h"
#include "model/editor/StitchEdits.h"

namespace bw {
namespace {

// The order in which the walk tries the neighbours: left, right, below, above, below left,
// below right, above left, above right.
constexpr int StepX[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
constexpr int StepY[8] = {0, 0, 1, -1, 1, 1, -1, -1};

// What the walk knows of a cell: not of the thread filled (or outside the pattern), still to be
// filled, or marked for the first or the second thread. Kept apart from the thread numbers.
constexpr std::uint8_t Closed = 0, Open = 1, MarkFirst = 2, MarkSecond = 3;

// How many steps of the walk pass between two looks at the clock.
constexpr int ClockEvery = 4096;

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace {

// The walk and the final pass; `choose(x, y)` is true where a cell takes the first thread.
template <typename Choose>
FillResult Walk(PatternModel& model, PixelBuffer& picture, int x0, int y0, int first, int second, const Choose& choose,
                const FillPacing& pacing) {
    FillResult result;
    const int w = std::clamp<int>(model.PatternWidth, 0, StitchGridSide);
    const int h = std::clamp<int>(model.PatternHeight, 0, StitchGridSide);
    const int n = model.ThreadCount();
    if (x0 < 1 || x0 > w || y0 < 1 || y0 > h) return result;
    if (first < 0 || first > n || second < 0 || second > n) return result;

    StitchCell* grid = model.StitchGrid.data();
    auto cellAt = [grid](int x, int y) -> StitchCell& {
        return grid[std::size_t(y - 1) * StitchGridSide + std::size_t(x - 1)];
    };
    const std::uint8_t t = cellAt(x0, y0).b[0];  // the thread to replace
    const PixelColour colours[2] = {StitchColour(model, first), StitchColour(model, second)};

    // The walk's own picture of the pattern, framed by a border of closed cells so that no step
    // needs a bounds test: Open where the cell holds t, then the marks.
    const std::size_t stride = std::size_t(w) + 2;
    std::vector<std::uint8_t> state(stride * (std::size_t(h) + 2), Closed);
    for (int y = 1; y <= h; ++y) {
        const StitchCell* row = &cellAt(1, y);
        std::uint8_t* out = &state[std::size_t(y) * stride + 1];
        for (int x = 0; x < w; ++x) out[x] = row[x].b[0] == t ? Open : Closed;
    }
    const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(stride);
    const std::ptrdiff_t step[8] = {-1, 1, s, -s, s - 1, s + 1, -s - 1, -s + 1};

    const std::function<std::int64_t()> now =
        pacing.milliseconds ? pacing.milliseconds : std::function<std::int64_t()>(SteadyMilliseconds);
    std::int64_t noted = pacing.keepAlive ? now() : 0;
    int untilClock = ClockEvery;
    const bool wholePicture = picture.width >= w && picture.height >= h;

    int left = x0, right = x0, top = y0, bottom = y0;  // the marked cells lie within these
    // The way back of the walk: one position per cell moved from, columns in the high half.
    std::vector<std::uint32_t> stack;
    try {
        int x = x0, y = y0;
        std::uint8_t* here = &state[std::size_t(y) * stride + std::size_t(x)];
        for (;;) {
            if (*here == Open) {
                const bool isFirst = choose(x, y);
                *here = isFirst ? MarkFirst : MarkSecond;
                if (wholePicture || (x <= picture.width && y <= picture.height))
                    picture.At(x, y) = colours[isFirst ? 0 : 1];
                ++result.cells;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            if (pacing.keepAlive && --untilClock == 0) {
                untilClock = ClockEvery;
                if (now() - noted > pacing.interval) {
                    pacing.keepAlive();
                    noted = now();
                }
            }
            int k = 0;
            while (k < 8 && here[step[k]] != Open) ++k;
            if (k < 8) {
                stack.push_back((std::uint32_t(x) << 16) | std::uint32_t(y));
                x += StepX[k];
                y += StepY[k];
                here += step[k];
            } else if (!stack.empty()) {
                // The cell moved from is looked at again for further neighbours.
                x = static_cast<int>(stack.back() >> 16);
                y = static_cast<int>(stack.back() & 0xFFFF);
                stack.pop_back();
                here = &state[std::size_t(y) * stride + std::size_t(x)];
            } else {
                break;
            }
        }
    } catch (...) {
        // What was marked is still filled below; nothing keeps a mark.
        result.interrupted = true;
    }

    // The final pass: the marks become thread numbers.
    const auto a = static_cast<std::uint8_t>(first), b = static_cast<std::uint8_t>(second);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* marks = &state[std::size_t(y) * stride];
        for (int x = left; x <= right; ++x) {
            const std::uint8_t m = marks[x];
            if (m != MarkFirst && m != MarkSecond) continue;
            const std::uint8_t v = m == MarkFirst ? a : b;
            StitchCell& cell = cellAt(x, y);
            cell.b[0] = cell.b[1] = cell.b[2] = cell.b[3] = v;
        }
    }
    return result;
}

}  // namespace

FillResult FillArea(PatternModel& model, PixelBuffer& picture, int x0, int y0, int first, int second, int type,
                    const FillPacing& pacing) {
    if (type == RingFill)
        return Walk(
            model, picture, x0, y0, first, second,
            [x0, y0](int x, int y) { return FillPatternFirst(RingFill, x, y, x0, y0); }, pacing);
    // The patterns that repeat are looked up by the remainders of the column and the row.
    bool motif[FillPatternPeriod][FillPatternPeriod];
    for (int i = 0; i < FillPatternPeriod; ++i)
        for (int j = 0; j < FillPatternPeriod; ++j)
            motif[i][j] = FillPatternFirst(type, i + FillPatternPeriod, j + FillPatternPeriod, x0, y0);
    return Walk(
        model, picture, x0, y0, first, second,
        [&motif](int x, int y) { return motif[x % FillPatternPeriod][y % FillPatternPeriod]; }, pacing);
}

FillResult FillAreaChoosing(PatternModel& model, PixelBuffer& picture, int x0, int y0, int first, int second,
                            const std::function<bool(int, int)>& choose, const FillPacing& pacing) {
    if (!choose) return FillArea(model, picture, x0, y0, first, second, SolidFill, pacing);
    return Walk(model, picture, x0, y0, first, second, choose, pacing);
}

}  // namespace bw

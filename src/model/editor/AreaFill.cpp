#include "model/editor/AreaFill.h"

#include <chrono>
#include <vector>

#include "model/editor/StitchEdits.h"

namespace bw {

std::int64_t FillArea(PatternModel& model, PixelBuffer& picture, int x0, int y0, const AreaFillOptions& o) {
    if (!InPattern(model, x0, y0)) return 0;
    const int w = model.PatternWidth, h = model.PatternHeight;
    const bool pictureFits = picture.width == w && picture.height == h;
    const std::uint8_t t = model.Cell(x0, y0).b[0];
    const PixelColour c1 = StitchColour(model, o.first), c2 = StitchColour(model, o.second);
    StitchCell* grid = model.StitchGrid.data();
    // 1 where a cell still holds the thread being replaced and is not reached yet; the marks
    // (1 the first thread, 2 the second) stay apart from the thread numbers.
    std::vector<std::uint8_t> open(std::size_t(w) * std::size_t(h));
    for (int yy = 0; yy < h; ++yy) {
        const StitchCell* cells = grid + std::size_t(yy) * StitchGridSide;
        std::uint8_t* row = open.data() + std::size_t(yy) * w;
        for (int xx = 0; xx < w; ++xx) row[xx] = cells[xx].b[0] == t;
    }
    std::vector<std::uint8_t> marks(open.size(), 0);
    constexpr int dx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    constexpr int dy[8] = {0, 0, 1, -1, 1, 1, -1, -1};

    using Clock = std::chrono::steady_clock;
    auto noted = Clock::now();
    std::vector<std::uint32_t> stack;  // (x << 16) | y
    std::int64_t filled = 0;
    int x = x0, y = y0;
    for (std::uint32_t step = 1;; ++step) {
        const std::size_t here = std::size_t(y - 1) * w + std::size_t(x - 1);
        if (open[here]) {
            const bool first = !o.choice || o.choice(x, y);
            open[here] = 0;
            marks[here] = first ? 1 : 2;
            if (pictureFits) picture.pixels[here] = first ? c1 : c2;
            ++filled;
            if ((step & 4095) == 0 && o.pumpEvents && Clock::now() - noted > std::chrono::milliseconds(100)) {
                o.pumpEvents();
                noted = Clock::now();
            }
        }
        int next = -1;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 1 || ny < 1 || nx > w || ny > h || !open[std::size_t(ny - 1) * w + std::size_t(nx - 1)]) continue;
            next = k;
            break;
        }
        if (next >= 0) {
            stack.push_back(std::uint32_t(x) << 16 | std::uint32_t(y));
            x += dx[next];
            y += dy[next];
        } else if (!stack.empty()) {
            x = int(stack.back() >> 16);
            y = int(stack.back() & 0xFFFF);
            stack.pop_back();
        } else {
            break;
        }
    }

    // The threads go into the cells in one pass at the end.
    const auto a = static_cast<std::uint8_t>(o.first), b = static_cast<std::uint8_t>(o.second);
    for (int yy = 0; yy < h; ++yy) {
        StitchCell* cells = grid + std::size_t(yy) * StitchGridSide;
        const std::uint8_t* m = marks.data() + std::size_t(yy) * w;
        for (int xx = 0; xx < w; ++xx) {
            if (m[xx] == 0) continue;
            const std::uint8_t v = m[xx] == 1 ? a : b;
            cells[xx].b = {v, v, v, v, 0};
        }
    }
    return filled;
}

}  // namespace bw

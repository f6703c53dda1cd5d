/*
 * Computes the numbers behind the size dialog: the allowed percentage range, the size at a
 * percentage, the finished sizes on each fabric count, and sizes typed in stitches or lengths.
 * ScaledSize is the rule AdjustSize uses to turn a percentage into pixels before resampling with
 * BoxResize. CheckSize judges a typed size against the limit and the picture. PercentNearest maps
 * such a size back onto the slider.
 */
#include "model/convert/PatternSize.h"

#include <algorithm>
#include <cmath>

#include "base/Shared.h"
#include "image/Resize.h"
#include "model/text/TextCatalog.h"

namespace bw {

SizeLimits PatternSizeLimits(int w, int h) {
    SizeLimits s;
    if (w <= 0 || h <= 0) return {0, 0, 0};
    // The quotients are single precision, as the dialog's values are.
    const float qw = 999.0f / static_cast<float>(w), qh = 999.0f / static_cast<float>(h);
    // Example: 2000 x 1000 gives qw 0.4995, so floor(49.95) = 49. A picture within 999 on both
    // sides gets 100.
    s.highest = static_cast<int>(std::floor(100.0f * std::min({1.0f, qw, qh})));
    const double longer = std::max(w, h) * 0.01;
    s.lowest = 0;
    // lowest is the smallest percentage that still leaves the longer side at 10 stitches or more.
    // Example: longer side 500 gives 2, because 1 % leaves 5. A longer side under 10 pixels leaves
    // lowest at 0.
    for (int n = s.highest; n >= 1; --n) {
        if (static_cast<long long>(std::floor(n * longer)) < 10) break;
        s.lowest = n;
    }
    // Example: lowest 1 and highest 49 give 25. With lowest 0 and highest 100 the result is 50.
    s.initial = static_cast<int>(RoundHalfEven((s.lowest + s.highest) / 2.0));
    return s;
}

NewSize ScaledSize(int w, int h, int percent) {
    // Whole parts only, so the result never exceeds the percentage. Example: 333 pixels at 50 %
    // gives 166.
    return {static_cast<int>(std::floor(w * 0.01 * percent)), static_cast<int>(std::floor(h * 0.01 * percent))};
}

QString FinishedSizesText(const TextCatalog& c, NewSize size) {
    const QString lf = QStringLiteral("\n");
    QString text = c.LookupText(0x4003, {QString::number(size.width), QString::number(size.height)}) + lf;
    for (int count : FabricCounts) {
        // width / count is the size in inches, and times 2.54 it is centimetres. count / 2.54 is
        // stitches per centimetre.
        text += lf + c.LookupText(
                         0x4006,
                         {FormatRounded(size.width * 2.54 / count, 1), FormatRounded(size.height * 2.54 / count, 1),
                          FormatRounded(double(size.width) / count, 1), FormatRounded(double(size.height) / count, 1)});
        text += QLatin1Char(' ') + c.LookupText(0x4007, {QString::number(count), FormatRounded(count / 2.54, 1)});
    }
    return text;
}

bool AdjustSize(PixelBuffer& picture, int percent) {
    const NewSize size = ScaledSize(picture.width, picture.height, percent);
    PixelBuffer resized = BoxResize(picture, size.width, size.height);
    // An empty result leaves the picture untouched.
    if (resized.Empty()) return false;
    picture = std::move(resized);
    return true;
}

SizeProblem CheckSize(int w, int h, NewSize size) {
    if (size.width < 1 || size.height < 1) return SizeProblem::Zero;
    if (size.width > MaxPatternSide || size.height > MaxPatternSide) {
        // A size past the limit that is also past the picture is told as the enlargement.
        if (size.width > w || size.height > h) return SizeProblem::LargerThanPicture;
        return SizeProblem::PastLimit;
    }
    if (size.width > w || size.height > h) return SizeProblem::LargerThanPicture;
    return SizeProblem::None;
}

namespace {

// Example: a side of 200 when 150 of 300 is given makes 100. Halves go to even, and the result is
// at least 1.
int Proportional(int side, int given, int givenOf) {
    if (givenOf <= 0) return 0;
    return std::max(1, static_cast<int>(RoundHalfEven(double(side) * given / givenOf)));
}

}  // namespace

SizeChoice SizeForWidth(int w, int h, int width) {
    SizeChoice c;
    c.size = {width, width < 1 ? 0 : Proportional(h, width, w)};
    c.problem = CheckSize(w, h, c.size);
    return c;
}

SizeChoice SizeForHeight(int w, int h, int height) {
    SizeChoice c;
    c.size = {height < 1 ? 0 : Proportional(w, height, h), height};
    c.problem = CheckSize(w, h, c.size);
    return c;
}

int StitchesForLength(double length, int count, bool cm) {
    // !(length > 0) also refuses NaN. The cap keeps the conversion to int in range.
    if (!(length > 0) || count <= 0) return 0;
    const double stitches = (cm ? length / 2.54 : length) * count;
    if (stitches > 1e6) return 1000000;
    return static_cast<int>(RoundHalfEven(stitches));
}

int PercentNearest(int w, int h, NewSize size, const SizeLimits& limits) {
    if (w <= 0 || h <= 0) return limits.lowest;
    // Example: 1000 x 500 at 500 x 300 gives ratios 0.5 and 0.6, so 60.
    const double ratio = std::max(double(size.width) / w, double(size.height) / h);
    const int p = static_cast<int>(RoundHalfEven(ratio * 100));
    // The lower bound is taken as min(lowest, highest), so the clamp's bounds stay in order.
    return std::clamp(p, std::min(limits.lowest, limits.highest), limits.highest);
}

QString SizeProblemText(const TextCatalog& c, SizeProblem problem, int w, int h) {
    switch (problem) {
        case SizeProblem::None: return {};
        case SizeProblem::Zero: return c.LookupText(0x4018);
        case SizeProblem::PastLimit: return c.LookupText(0x4019, {QString::number(MaxPatternSide)});
        case SizeProblem::LargerThanPicture: return c.LookupText(0x401A, {QString::number(w), QString::number(h)});
    }
    // Reached only by a value outside the enumerators.
    return {};
}

NewSize FitLongerSide(int w, int h, int maxSide) {
    if (w <= 0 || h <= 0 || maxSide < 1) return {0, 0};
    if (std::max(w, h) <= maxSide) return {w, h};
    auto other = [maxSide](int shorter, int longer) {
        return std::max(1, static_cast<int>(RoundHalfEven(double(shorter) * maxSide / longer)));
    };
    // Example: 2000 x 1000 with maxSide 999 gives 999 x 500, since 499.5 rounds to the even 500.
    if (w >= h) return {maxSide, other(h, w)};
    return {other(w, h), maxSide};
}

}  // namespace bw

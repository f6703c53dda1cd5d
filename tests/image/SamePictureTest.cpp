// The picture comparison every test relies on: what its failures say decides how fast a wrong
// pixel is found.
#include <gtest/gtest.h>

#include "support/Pictures.h"
#include "support/TestSupport.h"

using namespace bw;
using namespace bw::test;

// Each case pairs an actual picture and a tolerance with the exact failure text, so SamePicture's
// wording is fixed here: a size mismatch is reported before any pixel, a buffer whose pixel count
// disagrees with its stated size is named as such, and otherwise the first wrong pixel and the
// count of wrong pixels are given.
TEST(SamePicture, AFailureNamesTheSizeOrTheFirstWrongPixel) {
    const PixelBuffer expected = FromRows({"ab", "bb"}, {{'a', 0x00102030}, {'b', 0x00ABCDEF}});
    struct Case {
        const char* what;
        PixelBuffer actual;
        int tolerance;
        const char* message;  // nullptr: the pictures count as the same
    };
    PixelBuffer twoWrong = expected;
    // Both pixels are wrong, but only (2, 1) is named: scanning row by row, row 1 comes before row
    // 2, so (1, 2) only adds to the count "2 of 4".
    twoWrong.At(2, 1) = 0x000000FF, twoWrong.At(1, 2) = 0x00FF0000;
    PixelBuffer shortPixels = expected;
    shortPixels.pixels.pop_back();
    PixelBuffer nearly = expected;
    // Each channel is 3 above the expected one, so tolerance 3 accepts the picture, while
    // tolerance 2 rejects it and the message names that limit.
    nearly.At(1, 1) = 0x00132333;
    const Case cases[] = {
        {"equal", expected, 0, nullptr},
        {"wider", PixelBuffer(3, 2), 0, "size 3 x 2, expected 2 x 2"},
        {"empty", PixelBuffer(), 0, "size 0 x 0, expected 2 x 2"},
        {"two wrong", twoWrong, 0,
         "first wrong pixel (x, y, expected, actual) = (2, 1, ABCDEF, 0000FF); 2 of 4 pixels wrong"},
        {"pixels missing", shortPixels, 0, "the actual picture is 2 x 2 but holds 3 pixels"},
        {"within the tolerance", nearly, 3, nullptr},
        {"beyond the tolerance", nearly, 2,
         "first wrong pixel (x, y, expected, actual) = (1, 1, 102030, 132333); 1 of 4 pixels wrong"
         " by more than 2 in a channel"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult r = SamePicture(c.actual, expected, c.tolerance);
        // An AssertionResult converts to true on success, so a null message means the two pictures
        // must compare equal.
        EXPECT_EQ(static_cast<bool>(r), c.message == nullptr) << c.what;
        if (c.message) {
            EXPECT_STREQ(r.message(), c.message) << c.what;
        }
    }
}

#include "image/FillPatterns.h"

#include <cmath>

namespace bw {

bool FillPatternFirst(int type, int x, int y, int x0, int y0) {
    // Columns and rows count from 1, so the remainders below are of positive numbers, apart
    // from pattern 6, whose test for 0 does not depend on the sign.
    const bool xOdd = x % 2 == 1, yOdd = y % 2 == 1;
    switch (type) {
        case 2: return xOdd && yOdd;
        case 3: return xOdd;
        case 4: return yOdd;
        case 5: return (x + y) % 3 == 0;
        case 6: return (x - y) % 3 == 0;
        case 7: return xOdd != yOdd;
        case 8: {
            const int trueCount = int(!xOdd) + int(!yOdd) + int(x % 3 == 0 || y % 3 == 0);
            return trueCount % 2 == 1;
        }
        case 9: return (x % 3 == 0) == (y % 3 == 0);
        case 10: return !xOdd != (y % 3 == 0);
        case 11: return (x % 3 == 0) != !yOdd;
        case 12: {
            const double dx = double(x) - double(x0) - 0.5, dy = double(y) - double(y0) - 0.5;
            // At most about 1413 away on the largest pattern: the whole part fits any integer.
            const auto ring = static_cast<long long>(std::floor(std::sqrt(dx * dx + dy * dy)));
            return ring % 2 == 1;
        }
        case 13: return 2 - ((x + 2) % 3) > (y + 2) % 3;
        case 14: return x % 3 > (y + 2) % 3;
        case 15: return y % 3 > (x + 2) % 3;
        case 16: return x % 3 > 2 - (y % 3);
        default: return true;
    }
}

}  // namespace bw

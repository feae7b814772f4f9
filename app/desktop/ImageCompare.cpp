/*
 * Compares two pictures in one pass, gathering the largest channel difference, the count beyond
 * the tolerance and a picture of where they lie.
 */
#include "app/desktop/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

ImageCompare::Result ImageCompare::Compare(const RgbaImage& actual, const RgbaImage& expected,
                                           int tolerance) {
    Result r;
    r.sameSize = actual.width == expected.width && actual.height == expected.height &&
                 actual.pixels.size() == expected.pixels.size();
    // The figures stay 0 here, so a caller must read sameSize before trusting them.
    if (!r.sameSize) return r;
    r.diff = expected;
    for (size_t i = 0; i + 3 < actual.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 4; ++k)
            worst =
                std::max(worst, std::abs(int(actual.pixels[i + k]) - int(expected.pixels[i + k])));
        r.maxDelta = std::max(r.maxDelta, worst);
        uint8_t* d = &r.diff.pixels[i];
        if (worst > tolerance) {
            ++r.differing;
            d[0] = 255;
            d[1] = 0;
            d[2] = 0;
        } else {
            // Maps 0..255 to 160..223, pale enough for the red to stand out.
            for (size_t k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(d[k] / 4 + 160);
        }
        d[3] = 255;
    }
    return r;
}

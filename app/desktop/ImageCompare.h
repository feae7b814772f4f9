#pragma once
// Compares a render with its reference: pixels differ when any channel differs by more than the
// tolerance (software rasterisers round differently from run to run and machine to machine).

#include "app/desktop/RgbaImage.h"

class ImageCompare {
public:
    struct Result {
        bool sameSize = false;
        int maxDelta = 0;    // largest channel difference seen
        long differing = 0;  // pixels beyond the tolerance
        RgbaImage diff;      // differing pixels in red over a faded copy of the reference
    };
    static Result Compare(const RgbaImage& actual, const RgbaImage& expected, int tolerance);
};

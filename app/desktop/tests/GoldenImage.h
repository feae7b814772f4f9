#pragma once
// Compares a rendered picture with its golden file in tests/golden, or rewrites the golden
// when UPDATE_GOLDEN=1. A mismatch leaves the render and a diff in golden-out/ beside the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop/ImageCompare.h"
#include "app/desktop/RgbaImage.h"

// A software rasteriser's edges move a little between drivers: up to `tolerance` per channel,
// and a small share of pixels beyond it.
inline void ExpectMatchesGoldenImage(const RgbaImage& actual, const std::string& name,
                                     int tolerance = 6, double outlierShare = 0.002) {
    const std::filesystem::path golden = std::filesystem::path(CHITIN_GOLDEN_DIR) / (name + ".png");
    std::string error;
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(actual.WritePng(golden, error)) << error;
        return;
    }
    RgbaImage expected;
    ASSERT_TRUE(RgbaImage::ReadPng(golden, expected, error))
        << error << "\n(make it with UPDATE_GOLDEN=1)";
    ImageCompare::Result r = ImageCompare::Compare(actual, expected, tolerance);
    const long allowed = static_cast<long>(outlierShare * actual.width * actual.height);
    if (r.sameSize && r.differing <= allowed) return;
    const std::filesystem::path out = std::filesystem::current_path() / "golden-out";
    actual.WritePng(out / (name + ".actual.png"), error);
    if (r.sameSize) r.diff.WritePng(out / (name + ".diff.png"), error);
    ADD_FAILURE() << name << ": " << (r.sameSize ? "" : "size differs; ") << r.differing
                  << " pixels differ by more than " << tolerance << " (max " << r.maxDelta
                  << "); render and diff in " << out;
}

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/player/FormCameraDistance.h"

namespace {
TEST(FormCameraDistanceTest, BiggerFormsPushTheCameraBackWithinItsLimits) {
    FormCameraDistance d;  // reference 0.6, strength 0.7, at most twice as far
    struct Case {
        float scale;
        float factor;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{0.6f, 1.f}, Case{0.3f, 1.f}, Case{1.2f, 1.7f}, Case{1.8f, 2.f},
                   Case{0.f, 1.f}, Case{-1.f, 1.f}, Case{nan, 1.f}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_NEAR(d.FactorFor(c.scale), c.factor, 1e-5f);
    }
    d.maxFactor = 0.5f;  // a limit below 1 never pulls the camera in
    EXPECT_FLOAT_EQ(d.FactorFor(1.8f), 1.f);
}
}  // namespace

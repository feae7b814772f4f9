/*
 * Pins the interval rules of the range and boundary types: Clamp moves a value to the nearest end,
 * Validate accepts the ends themselves, and random draws stay inside. Range takes its two bounds,
 * RangeBy a reference with a distance to each side, and the boundaries a centre with sizes or a
 * radius. The boundaries clamp their arguments in place, one coordinate at a time.
 */
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/utils/CircleBoundary.h"
#include "game/utils/CubicBoundary.h"
#include "game/utils/Range.h"
#include "game/utils/RangeBy.h"
#include "game/utils/RectangleBoundary.h"
#include "game/utils/SphereBoundary.h"

namespace {
using namespace ZareVizEvado;

// In a consistent row, valid is true exactly when clamped equals value.
struct RangeCase {
    float from, min, max;  // a RangeBy; its interval is [from - min, from + max]
    float value;
    float clamped;
    bool valid;
};

TEST(RangeByTest, ClampsAndValidatesAroundItsReference) {
    const RangeCase cases[] = {
        {0.f, 2.5f, 1.8f, -3.f, -2.5f, false}, {0.f, 2.5f, 1.8f, 2.f, 1.8f, false},
        {0.f, 2.5f, 1.8f, 1.8f, 1.8f, true},  // ends are inside
        {0.f, 2.5f, 1.8f, -2.5f, -2.5f, true}, {0.f, 2.5f, 1.8f, 0.3f, 0.3f, true},
        {10.f, 1.f, 2.f, 9.5f, 9.5f, true},  // min and max are distances, not bounds
        {10.f, 1.f, 2.f, 1.5f, 9.f, false},    {10.f, 1.f, 2.f, 12.5f, 12.f, false},
    };
    for (const RangeCase& c : cases) {
        RangeBy r(c.from, c.min, c.max);
        const Range& asBase = r;  // callers hold it as a Range
        EXPECT_FLOAT_EQ(asBase.Clamp(c.value), c.clamped) << c.from << " " << c.value;
        EXPECT_EQ(asBase.Validate(c.value), c.valid) << c.from << " " << c.value;
    }
}

TEST(RangeTest, PlainRangeUsesItsBoundsAndDrawsInside) {
    Range r(1.f, 3.f);
    EXPECT_FLOAT_EQ(r.Clamp(0.f), 1.f);
    EXPECT_FLOAT_EQ(r.Clamp(4.f), 3.f);
    EXPECT_TRUE(r.Validate(3.f));
    EXPECT_FALSE(r.Validate(3.01f));

    Random::InitState(7);
    RangeBy by(10.f, 1.f, 2.f);
    // Draws are checked with Validate, so this loop relies on the end rules tested above.
    for (int i = 0; i < 500; ++i) {
        float v = by.RandomValue();
        ASSERT_TRUE(by.Validate(v)) << v;
        ASSERT_TRUE(r.Validate(r.RandomValue()));
    }
    // With both distances zero the interval is the single value 4.
    EXPECT_FLOAT_EQ(RangeBy(4.f, 0.f, 0.f).RandomValue(), 4.f);
}

TEST(BoundaryTest, RectangleAndBoxClampEachAxisIntoItsOwnInterval) {
    // The sizes are full extents, so x runs from -1 to 1 and y from -2 to 2.
    RectangleBoundary rect(0.f, 0.f, 2.f, 4.f);
    float x = 3.f, y = -5.f;
    rect.Clamp(x, y);
    EXPECT_FLOAT_EQ(x, 1.f);
    EXPECT_FLOAT_EQ(y, -2.f);
    EXPECT_TRUE(rect.Validate(1.f, 2.f));
    EXPECT_FALSE(rect.Validate(1.01f, 0.f));

    // Centre 1 with sizes 2, 2 and 4 gives 0 to 2 on x and y, and -1 to 3 on z.
    CubicBoundary box(1.f, 1.f, 1.f, 2.f, 2.f, 4.f);
    float bx = 0.5f, by = 5.f, bz = -2.f;
    box.Clamp(bx, by, bz);
    EXPECT_FLOAT_EQ(bx, 0.5f);
    EXPECT_FLOAT_EQ(by, 2.f);
    EXPECT_FLOAT_EQ(bz, -1.f);
    EXPECT_TRUE(box.Validate(0.f, 2.f, 3.f));
    EXPECT_FALSE(box.Validate(0.f, 2.f, 3.1f));
}

TEST(BoundaryTest, SphereAndCircleTestEachAxisOnItsOwn) {
    SphereBoundary sphere(0.f, 0.f, 0.f, 1.f);
    EXPECT_TRUE(sphere.Validate(1.f, 1.f, 1.f));  // a corner, outside a real sphere
    EXPECT_FALSE(sphere.Validate(0.f, 0.f, -1.5f));
    float x = 2.f, y = -0.5f, z = -3.f;
    sphere.Clamp(x, y, z);
    EXPECT_FLOAT_EQ(x, 1.f);
    EXPECT_FLOAT_EQ(y, -0.5f);
    EXPECT_FLOAT_EQ(z, -1.f);

    CircleBoundary circle(5.f, 5.f, 2.f);
    float cx = 10.f, cy = 0.f;
    // Each axis is limited to 3 to 7, so the point lands on the corner (7, 3), about 2.83 from the
    // centre and farther than the radius of 2.
    circle.Clamp(cx, cy);
    EXPECT_FLOAT_EQ(cx, 7.f);
    EXPECT_FLOAT_EQ(cy, 3.f);
}
}  // namespace

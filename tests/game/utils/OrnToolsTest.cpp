/*
 * Checks the OrnTools helpers against worked values: interpolation curves, bias shaping with and
 * without a cache, angle limits, vector and collection helpers, random draws and scene queries.
 * The pure functions are compared with tables or single expectations, and the table loops print
 * the failing case. The frequency test seeds Random once before its first draw, so its counts are
 * repeatable. The scene queries use a physics fixture, because the sensor needs a collider that
 * has been through a physics step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "game/utils/OrnTools.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace {
using ZareVizEvado::Axis;
using ZareVizEvado::BiasLerpContext;
using ZareVizEvado::OrnTools;
using ZareVizEvado::RandomSelection;

TEST(OrnToolsTest, InterpolationCurvesAtTheirEndsAndMidpoints) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Every call runs while this table is built, before the first check. The t argument is a
    // fraction for FastLerp but a position on the x axis for the curves that take two points. For
    // example, the cubic quarter is 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625. A Hermite tangent
    // of 1 adds 0.125 at the middle, and over a span of 2 it still adds 0.125, because tangents
    // are not multiplied by the span.
    const Case cases[] = {
        {"fast lerp start", OrnTools::FastLerp(2, 6, 0), 2},
        {"fast lerp middle", OrnTools::FastLerp(2, 6, 0.5f), 4},
        {"fast lerp end", OrnTools::FastLerp(2, 6, 1), 6},
        {"fast lerp beyond", OrnTools::FastLerp(2, 6, 2), 10},  // not clamped
        {"linear start", OrnTools::LinearLerp(2, 10, 4, 20, 2), 10},
        {"linear middle", OrnTools::LinearLerp(2, 10, 4, 20, 3), 15},
        {"linear points", OrnTools::LinearLerp(Vector2(0, 0), Vector2(10, 100), 5), 50},
        {"cubic start", OrnTools::CubicLerp(0, 0, 1, 10, 0), 0},
        {"cubic middle", OrnTools::CubicLerp(0, 0, 1, 10, 0.5f), 5},
        {"cubic quarter", OrnTools::CubicLerp(0, 0, 1, 10, 0.25f), 1.5625f},
        {"cubic end", OrnTools::CubicLerp(Vector2(0, 0), Vector2(1, 10), 1), 10},
        {"hermite flat tangents", OrnTools::HermiteLerp(0, 0, 1, 10, 0, 0, 0.25f), 1.5625f},
        {"hermite out tangent", OrnTools::HermiteLerp(0, 0, 1, 0, 1, 0, 0.5f), 0.125f},
        {"hermite in tangent", OrnTools::HermiteLerp(0, 0, 1, 0, 0, 1, 0.5f), -0.125f},
        {"hermite unscaled span", OrnTools::HermiteLerp(0, 0, 2, 0, 1, 0, 1), 0.125f},
        {"tangent middle", OrnTools::TangentLerp(0, 0, 1, 10, 1 / 3.f, 1 / 3.f, 0.5f), 5},
        {"tangent end", OrnTools::TangentLerp(Vector2(0, 0), Vector2(1, 10), 0.5f, 0.2f, 1), 10},
        {"tangent steep start", OrnTools::TangentLerp(0, 0, 1, 10, 1, 0, 0.5f), 8.75f},
        {"remap", OrnTools::Remap(5, 0, 10, 100, 200), 150},
        {"remap reversed", OrnTools::Remap(2.5f, 0, 10, 200, 100), 175},
        {"rate", OrnTools::RateOf(4), 0.25f},
    };
    // The tolerance covers float rounding, as in 1 / 3.f, which has no exact value.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
    // Halves go to the even neighbour.
    for (auto [in, out] : {std::pair{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {-0.6f, -1}})
        EXPECT_EQ(OrnTools::ToInt(in), out) << in;
}

// The curve is x raised to log(bias) / log(0.5), so a bias of 0.5 leaves x alone and 0.25 squares
// it: 0.5 becomes 0.25. Inputs outside 0 to 1 land on the nearer end, a bias of zero or less gives
// 0, and a bias of 1 gives 1.
TEST(OrnToolsTest, BiasShapesInsideTheUnitRangeAndPinsItsEnds) {
    struct Case {
        float x, bias, want;
    };
    for (Case c :
         {Case{0.25f, 0.5f, 0.25f}, Case{0.5f, 0.25f, 0.25f}, Case{-0.1f, 0.3f, 0.f},
          Case{0.f, 0.3f, 0.f}, Case{1.f, 0.3f, 1.f}, Case{1.5f, 0.3f, 1.f}, Case{0.4f, 0.f, 0.f},
          Case{0.4f, -2.f, 0.f}, Case{0.4f, 1.f, 1.f}, Case{0.4f, 0.5f, 0.4f}}) {
        EXPECT_NEAR(OrnTools::BiasRaw(c.x, c.bias), c.want, 1e-4f) << c.x << " " << c.bias;
        // A new context for each case keeps an exponent stored for one bias from reaching the
        // next.
        BiasLerpContext fresh;
        EXPECT_NEAR(OrnTools::BiasWithContext(c.x, c.bias, fresh), c.want, 1e-4f)
            << c.x << " " << c.bias;
    }
    // Odd around zero, and a bias above one half mirrors the curve.
    EXPECT_FLOAT_EQ(OrnTools::BiasedLerp(-0.3f, 0.2f), -OrnTools::BiasedLerp(0.3f, 0.2f));
    // At 0.8 the curve is the one for 1 - 0.8 = 0.2, read from the other end at 1 - 0.3 = 0.7 and
    // subtracted from 1.
    EXPECT_NEAR(OrnTools::BiasedLerp(0.3f, 0.8f), 1.f - OrnTools::BiasRaw(0.7f, 0.2f), 1e-6f);
    // The first use of a context has to compute its exponent, so the cached overload must agree
    // with the plain one, sign included.
    BiasLerpContext ctx;
    EXPECT_FLOAT_EQ(OrnTools::BiasedLerp(-0.3f, 0.2f, ctx), OrnTools::BiasedLerp(-0.3f, 0.2f));
}

TEST(OrnToolsTest, TheBiasCacheKeepsTheLastExponentAndReusesIt) {
    BiasLerpContext ctx;
    // No bias between 0 and 1 equals -1, so an unused context cannot be taken for a hit.
    EXPECT_EQ(ctx.lastBias, -1.f);
    EXPECT_EQ(ctx.lastExponent, 0.f);
    OrnTools::BiasWithContext(0.5f, 0.5f, ctx);  // the identity case stores nothing
    EXPECT_EQ(ctx.lastBias, -1.f);
    OrnTools::BiasWithContext(0.5f, 0.25f, ctx);
    EXPECT_EQ(ctx.lastBias, 0.25f);
    // 0.5 to the power 2 is 0.25, the bias itself: a bias is the height of the curve at x = 0.5.
    EXPECT_NEAR(ctx.lastExponent, 2.f, 1e-4f);
    // Same bias: the stored exponent is used, not recomputed.
    ctx.lastExponent = 3.f;
    // With the planted exponent the result is 0.5 cubed, 0.125. Recomputing from the bias would
    // give 0.25, so the value shows which path ran.
    EXPECT_FLOAT_EQ(OrnTools::BiasWithContext(0.5f, 0.25f, ctx), 0.125f);
    // The ends are pinned before the cache is read.
    EXPECT_EQ(OrnTools::BiasWithContext(1.f, 0.25f, ctx), 1.f);
    // A new bias replaces the entry.
    OrnTools::BiasWithContext(0.5f, 0.125f, ctx);
    EXPECT_EQ(ctx.lastBias, 0.125f);
    // The same 3 that was planted above is now the computed value, since 0.5 cubed is 0.125. The
    // bias check just before it shows that the entry was really replaced.
    EXPECT_NEAR(ctx.lastExponent, 3.f, 1e-3f);
}

// The order of wrapping and clamping matters here. -720 comes down to -360 and is then limited to
// -90, while a full reduction to 0 would have passed the limits untouched. 730 loses two turns and
// ends at 10.
TEST(OrnToolsTest, AnglesWrapAndClamp) {
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle360(-30), 330);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle360(725), 5);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle(270), -90);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle(90), 90);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle(-720, -90, 90), -90);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle(-720, -400, 400), -360);  // whole turns keep the end
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle(730, -400, 400), 10);
    // Neighbouring floats near 1e20 are trillions apart, so taking off 360 leaves the value
    // unchanged and a loop removing one turn at a time would never finish. Only the limits are
    // checked, as the angle itself has no precision left.
    EXPECT_LE(std::fabs(OrnTools::ClampAngle(1e20f, -90, 90)), 90.f);  // and it returns
    // Each component has its own pair of limits, in x, y, z order: -720 stops at -90, 30 is cut to
    // 20, and 500 wraps to 140, which already lies between -10 and 200.
    Vector3 v = OrnTools::ClampAngle(Vector3(-720, 30, 500), -90, 90, 0, 20, -10, 200);
    EXPECT_FLOAT_EQ(v.x, -90);
    EXPECT_FLOAT_EQ(v.y, 20);
    EXPECT_FLOAT_EQ(v.z, 140);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle360(-10, 0, 400), 0);
    // The same 20 passes a lower limit of 30 when the upper limit is 400, but is raised to 30 when
    // it is 200. 20 and 380 are one direction, and 380 lies between 30 and 400.
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle360(20, 30, 400), 20);
    EXPECT_FLOAT_EQ(OrnTools::ClampAngle360(20, 30, 200), 30);
}

TEST(OrnToolsTest, VectorHelpers) {
    // Two equal points have no direction; the result is the zero vector, not the NaN that dividing
    // by a zero length would give.
    EXPECT_EQ(OrnTools::Direction(Vector3(1, 1, 1), Vector3(1, 1, 1)), Vector3::zero());
    EXPECT_NEAR(OrnTools::Direction(Vector3(0, 0, 0), Vector3(0, 0, 5)).z, 1.f, 1e-6f);
    EXPECT_EQ(OrnTools::Difference(Vector3(1, 2, 3), Vector3(4, 4, 4)), Vector3(3, 2, 1));
    EXPECT_EQ(OrnTools::SetVector3Axis(Vector3(1, 2, 3), 9, Axis::y), Vector3(1, 9, 3));
    // Angles are in degrees and start at +z, with x as the sine and z as the cosine, so 90 points
    // along +x.
    Vector3 d = OrnTools::DirFromAngle(90);
    EXPECT_NEAR(d.x, 1.f, 1e-6f);
    EXPECT_NEAR(d.z, 0.f, 1e-6f);
    EXPECT_NEAR(OrnTools::DirFromAngle(45, Axis::y).y, 1.f, 1e-5f);
    // A vertical and a flat line fall back to a slope of one instead of dividing by zero.
    Vector3 p = OrnTools::LinePoint(Vector2(1, 0), Vector2(1, 5), 2, 3);
    EXPECT_TRUE(std::isfinite(p.x));
    // The sizes 4 and 2 are full extents along x and z, so the limits are 2 and 1 from the centre.
    // Height is ignored, which is why a y of 50 still counts as inside.
    EXPECT_TRUE(OrnTools::IsExistInBoundary(Vector3(0, 0, 0), 4, 2, Vector3(1.9f, 50, 0.9f)));
    // A point exactly on the edge is outside.
    EXPECT_FALSE(OrnTools::IsExistInBoundary(Vector3(0, 0, 0), 4, 2, Vector3(2, 0, 0)));
}

TEST(OrnToolsTest, CollectionsAndFlags) {
    std::vector<int> a{1, 2}, b{3};
    EXPECT_EQ(OrnTools::Append(&a, &b), (std::vector<int>{1, 2, 3}));
    // The element type is spelled out because nullptr gives the compiler nothing to deduce it
    // from.
    EXPECT_THROW(OrnTools::Append<int>(&a, nullptr), std::invalid_argument);
    EXPECT_THROW(OrnTools::Append<int>(nullptr, &b), std::invalid_argument);
    std::map<std::string, int> m{{"b", 2}, {"a", 1}, {"c", 3}};
    // std::map iterates in key order, so neither the keys nor the copied values follow the order
    // of insertion.
    EXPECT_EQ(OrnTools::GetKeys(m), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(OrnTools::CopyTo(m, 2), (std::vector<int>{1, 2}));
    // A count of 0 still copies one value.
    EXPECT_EQ(OrnTools::CopyTo(m, 0), (std::vector<int>{1}));
    std::vector<int> s{1, 2, 3, 4, 5, 6};
    OrnTools::Shuffle(s);
    // The shuffled order is random, so sorting first checks what must hold for any order: nothing
    // lost and nothing duplicated.
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    OrnTools::Reverse(s);
    EXPECT_EQ(s.front(), 6);
    enum class Bits : uint32_t { A = 1, B = 2, AB = 3 };
    enum class Other : uint32_t { A = 1 };
    EXPECT_TRUE(OrnTools::Contains(Bits::AB, Bits::B));
    EXPECT_FALSE(OrnTools::Contains(Bits::A, Bits::B));
    // Mixing two enum types compiles and is refused at run time, even though both values are 1.
    EXPECT_THROW(OrnTools::Contains(Bits::A, Other::A), std::invalid_argument);
    EXPECT_EQ(OrnTools::CloneObject<std::vector<int>>(nullptr), std::vector<int>{});
}

// Frequencies over many seeded draws stay within a tolerance of the probabilities.
TEST(OrnToolsTest, WeightedRandomChoiceFollowsTheProbabilities) {
    Random::InitState(1234);
    // Each entry is a lowest value, a highest value and a probability. These add up to 0.5, so the
    // other half of the draws gives -1.
    const std::vector<RandomSelection> picks{{1, 1, 0.2f}, {2, 2, 0.3f}};
    constexpr int kDraws = 20000;
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i)
        ++seen[OrnTools::GetRandomValue(picks)];
    // The size has to be read before the lookups below, because operator[] on a map inserts a
    // missing key and would hide a value that never came up.
    EXPECT_EQ(seen.size(), 3u);
    // The standard deviation at 20000 draws is below 0.004, so 0.015 leaves wide room for chance.
    EXPECT_NEAR(seen[1] / double(kDraws), 0.2, 0.015);
    EXPECT_NEAR(seen[2] / double(kDraws), 0.3, 0.015);
    EXPECT_NEAR(seen[-1] / double(kDraws), 0.5, 0.015) << "a draw above the total picks none";
    EXPECT_EQ(OrnTools::GetRandomValue({}), -1);

    // A range's ends both come up, nothing outside it.
    std::map<int, int> range;
    for (int i = 0; i < 3000; ++i)
        ++range[OrnTools::GetRandomValue({{3, 5, 1.f}})];
    EXPECT_EQ(range.size(), 3u);
    // Three equally likely values give about 1000 each. Rounding a uniform float between 3 and 5
    // would give each end only about 750, so the limit of 800 rules that out.
    EXPECT_GT(range[3], 800);
    EXPECT_GT(range[5], 800);

    // The upper bound is exclusive, so the possible results are 0, 1, 3 and 4.
    for (int i = 0; i < 500; ++i) {
        int v = OrnTools::RandomWithExclusiveValue(0, 5, 2);
        EXPECT_NE(v, 2);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // 0 lies outside these ranges, so it is a fallback and not a draw. It is returned for an empty
    // range, for a range of one value, and when the excluded value is the lower bound.
    EXPECT_EQ(OrnTools::RandomWithExclusiveValue(3, 3, 9), 0);
    EXPECT_EQ(OrnTools::RandomWithExclusiveValue(3, 4, 9), 0);
    EXPECT_EQ(OrnTools::RandomWithExclusiveValue(3, 9, 3), 0);

    int heads = 0;
    for (int i = 0; i < 4000; ++i) {
        // The argument does not work as a percentage: 70 and 0 both give true in every round, and
        // of these three only 50 varies.
        EXPECT_TRUE(OrnTools::Probability(70));
        EXPECT_TRUE(OrnTools::Probability(0));
        heads += OrnTools::Probability(50);
    }
    EXPECT_NEAR(heads / 4000.0, 0.5, 0.03);
}

// Gives the scene tests a physics world and a suite name of their own.
struct OrnToolsSceneTest : PhysicsTest {};

TEST_F(OrnToolsSceneTest, NearestPointsAndTheSphereSensor) {
    GameObject* me = Make("Me", {0, 0, 0});
    std::vector<Vector3> points{{3, 0, 0}, {0, 0, -3}, {1, 0, 0}};
    Vector3 at;
    // The position of the chosen point comes back through the last argument, next to its index.
    EXPECT_EQ(OrnTools::NearestTransformIndex(me->transform(), points, at), 2);
    EXPECT_EQ(at, Vector3(1, 0, 0));
    EXPECT_EQ(OrnTools::NearestTransformIndex(me->transform(), {{2, 0, 0}, {0, 2, 0}}), 0)
        << "a tie goes to the earlier point";
    EXPECT_EQ(OrnTools::NearestTransformIndex(me->transform(), {}), -1);
    // The list is sorted in place. The other two points are both 3 away, so only the front has a
    // certain place.
    OrnTools::SortByDistance(me->transform(), points);
    EXPECT_EQ(points.front(), Vector3(1, 0, 0));

    GameObject* enemy = Make("Enemy", {5, 0, 0});
    enemy->tag = "Enemy";
    // The collider sits on an untagged child and the tag on its parent, so the sensor has to look
    // up the hierarchy to match.
    GameObject* body = Make("Body", {5, 0, 0}, enemy->transform());
    body->AddComponent<SphereCollider>()->radius = 0.5f;
    Steps(1);
    // The sensor reaches from x = 3 to 5 and the collider starts at 4.5, so they overlap.
    EXPECT_TRUE(OrnTools::Sensor(Vector3(4, 0, 0), 1.f, Physics::AllLayers, "Enemy"));
    EXPECT_FALSE(OrnTools::Sensor(Vector3(4, 0, 0), 1.f, Physics::AllLayers, "Player"));
    EXPECT_FALSE(OrnTools::Sensor(me->transform(), 1.f, Physics::AllLayers, "Enemy"));

    Transform* found = nullptr;
    EXPECT_TRUE(OrnTools::FindTagInParent(body->transform(), "Enemy", found));
    EXPECT_EQ(found, enemy->transform());
    // The pointer still holds the enemy from the successful search; a failed one must clear it, so
    // callers never see a stale result.
    EXPECT_FALSE(OrnTools::FindTagInParent(me->transform(), "Enemy", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(OrnTools::FindChildByRecursion(enemy->transform(), "Body"), body->transform());
    EXPECT_EQ(OrnTools::FindChildByRecursion(nullptr, "Body"), nullptr);
}

}  // namespace

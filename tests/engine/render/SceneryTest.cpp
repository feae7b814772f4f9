// Where scenery goes: from the seed alone, clear of every track, inside its bounds, capped, and
// never thrown off by bad numbers from content. Also the sky a scenery sets for its scene.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/render/Scenery.h"
#include "engine/render/SceneryPlacer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"
#include "support/EngineFixture.h"

namespace {
// path_ is set only by Track(), so a test that uses Place() has to call Track() first. The area
// test passes a null path straight to the placer instead.
class SceneryTest : public EngineFixture {
protected:
    // RenderSettings is static and outlives a test. The sky test writes fog and skybox into it, so
    // it goes back to its defaults here or later tests would start from those colours.
    void TearDown() override {
        RenderSettings::Reset();
        EngineFixture::TearDown();
    }
    // A gently bending 120 m track with its scenery on the same object.
    Scenery* Track(int seed = 3) {
        // Builds the path before the scenery and leaves it in path_ for the checks. A second call
        // in one test would point path_ at the newer track.
        GameObject* go = GameObject::Create("Track");
        path_ = go->AddComponent<SplinePath>();
        path_->SetPoints({{0, 0, 0}, {3, 0, 30}, {-2, 0, 60}, {1, 0, 90}, {0, 0, 120}});
        auto* s = go->AddComponent<Scenery>();
        s->seed = seed;
        return s;
    }
    // The path goes in twice: as the line to plant along and as the one track in the list to keep
    // clear of.
    std::vector<SceneryPiece> Place(const Scenery& s) {
        return SceneryPlacer::Place(s, path_, {path_});
    }
    // Measures on the ground plane only; a difference in height between piece and track does not
    // count.
    static float FlatDistance(const Vector3& a, const Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    SplinePath* path_ = nullptr;
};
}  // namespace

TEST_F(SceneryTest, TheSameSeedPlacesTheSamePiecesAndAnotherSeedOthers) {
    Scenery* s = Track(3);
    std::vector<SceneryPiece> a = Place(*s), b = Place(*s);
    // Two empty or tiny layouts would match without proving anything, so the count is checked
    // before the pieces are compared.
    ASSERT_GT(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    s->seed = 4;
    std::vector<SceneryPiece> c = Place(*s);
    // front() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(c.empty());
    EXPECT_NE(a.front().position, c.front().position);
}

TEST_F(SceneryTest, PiecesLineTheTrackOutsideItsClearanceAndWithinTheSpread) {
    Scenery* s = Track();
    s->clearance = 4.f;
    s->spread = 10.f;
    // A second track crossing the first: nothing may grow on it either.
    GameObject* other = GameObject::Create("Side");
    auto* side = other->AddComponent<SplinePath>();
    // The side track runs along z = 50 from x = -30 to 30 and cuts across the planted strip on
    // both sides of the first track.
    side->SetPoints({{-30, 0, 50}, {30, 0, 50}});
    std::vector<SceneryPiece> pieces = SceneryPlacer::Place(*s, path_, {path_, side});
    ASSERT_FALSE(pieces.empty());
    bool left = false, right = false;
    for (const SceneryPiece& p : pieces) {
        const Vector3 near = path_->GetClosestPointOnPath(p.position);
        const float d = FlatDistance(p.position, near);
        EXPECT_GE(d, 4.f);
        // The limit adds up to 15.3 m: clearance 4, a margin of 0.3, spread 10 and 1 for the
        // jitter.
        EXPECT_LE(d, 4.f + 0.3f + 10.f + 1.f);  // plus the jitter along the path
        EXPECT_GE(FlatDistance(p.position, side->GetClosestPointOnPath(p.position)), 4.f);
        const Vector3 dir =
            path_->GetDirectionAtDistance(path_->GetClosestDistanceAlongPath(p.position));
        // The sign tells the side. Heading along +z, dir is (0, 0, 1); a piece 5 m towards +x
        // gives 1 * 5 - 0 = 5, which is positive and so right.
        const float cross = dir.z * (p.position.x - near.x) - dir.x * (p.position.z - near.z);
        (cross > 0.f ? right : left) = true;
        EXPECT_GT(p.size, 0.f);
    }
    EXPECT_TRUE(left && right) << "both sides of the track are planted";
}

TEST_F(SceneryTest, TheMixDecidesTheKinds) {
    Scenery* s = Track();
    s->mix = SceneryMix{0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f};
    for (const SceneryPiece& p : Place(*s))
        EXPECT_EQ(p.kind, SceneryKind::Rock);
    // Small things are wasted in the distance: far out, only the big kinds are picked.
    s->mix = SceneryMix{1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    s->spread = 20.f;
    for (const SceneryPiece& p : Place(*s)) {
        EXPECT_EQ(p.kind, SceneryKind::Grass);
        // The limit is 15.5 m although the spread is 20, so grass has to stop well before the
        // outer edge.
        EXPECT_LT(FlatDistance(p.position, path_->GetClosestPointOnPath(p.position)), 3.5f + 12.f);
    }
    // With every weight at zero no kind can be picked, so nothing is planted.
    s->mix = SceneryMix{0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
    EXPECT_TRUE(Place(*s).empty());
}

// A density that is zero, negative, NaN or infinite plants nothing. A huge but finite one is
// capped, and bad clearance, spread or size must still leave a usable layout.
TEST_F(SceneryTest, BadNumbersFromContentGiveNothingOrACappedFiniteLayout) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float density, clearance, spread, sizeScale;
        bool expectNone;
    };
    const Case cases[] = {
        {"no density", 0.f, 3.f, 10.f, 1.f, true},
        {"negative density", -5.f, 3.f, 10.f, 1.f, true},
        {"NaN density", nan, 3.f, 10.f, 1.f, true},
        {"infinite density", inf, 3.f, 10.f, 1.f, true},
        {"a huge density", 1e30f, 3.f, 10.f, 1.f, false},
        {"NaN clearance and spread", 1.f, nan, nan, 1.f, false},
        {"infinite spread", 1.f, 3.f, inf, 1.f, false},
        {"bad size", 1.f, 3.f, 10.f, -2.f, false},
    };
    Scenery* s = Track();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->density = c.density;
        s->clearance = c.clearance;
        s->spread = c.spread;
        s->sizeScale = c.sizeScale;
        std::vector<SceneryPiece> pieces = Place(*s);
        EXPECT_EQ(pieces.empty(), c.expectNone);
        EXPECT_LE(static_cast<int>(pieces.size()), SceneryPlacer::kMaxPieces);
        for (const SceneryPiece& p : pieces) {
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.z));
            // The comparison alone would reject NaN but let infinity through, hence isfinite as
            // well.
            ASSERT_TRUE(std::isfinite(p.size) && p.size > 0.f);
        }
    }
}

TEST_F(SceneryTest, WithoutAPathPiecesFillTheAreaAroundTheObjectUpToTheCap) {
    GameObject* go = GameObject::Create("Meadow");
    go->transform()->SetPosition(Vector3(-300.f, 0.f, 100.f));
    auto* s = go->AddComponent<Scenery>();
    // The area is centred on the object, so 40 by 20 reaches 20 m either way in x and 10 m in z: x
    // from -320 to -280, z from 90 to 110.
    s->area = Vector2(40.f, 20.f);
    s->density = 1.f;
    std::vector<SceneryPiece> pieces = SceneryPlacer::Place(*s, nullptr, {});
    EXPECT_GT(pieces.size(), 100u);  // 800 m² at one piece per 4 m², less the empty picks
    for (const SceneryPiece& p : pieces) {
        EXPECT_LE(std::abs(p.position.x + 300.f), 20.f);
        EXPECT_LE(std::abs(p.position.z - 100.f), 10.f);
    }
    // This is 1e18 square metres, far more than an int can count, and the result must land exactly
    // on the cap.
    s->area = Vector2(1e9f, 1e9f);
    EXPECT_EQ(static_cast<int>(SceneryPlacer::Place(*s, nullptr, {}).size()),
              SceneryPlacer::kMaxPieces);
    s->area = Vector2(0.f, 50.f);
    EXPECT_TRUE(SceneryPlacer::Place(*s, nullptr, {}).empty());
}

TEST_F(SceneryTest, AnActiveScenerySetsItsScenesSkyOnlyWhenItSaysSo) {
    const Color before = RenderSettings::fogColor;
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<Scenery>();
    EXPECT_EQ(RenderSettings::fogColor, before);

    GameObject* go = GameObject::Create("Arena");
    // Switched off before the component is added, so its fields can be filled in while the sky
    // stays untouched. Activation is the step that applies them.
    go->SetActive(false);
    auto* s = go->AddComponent<Scenery>();
    s->setsSky = true;
    s->fogColor = Color(0.9f, 0.8f, 0.7f);
    s->skybox.top = Color(0.8f, 0.5f, 0.3f);
    EXPECT_EQ(RenderSettings::fogColor, before);
    go->SetActive(true);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(RenderSettings::skybox.top, Color(0.8f, 0.5f, 0.3f));
}

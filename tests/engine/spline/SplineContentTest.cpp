// The spline components as content builds them: fields from JSON, references by path, and
// copies of live objects.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SplineTestPaths.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/spline/PathMover.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineTypes.h"

namespace {

using namespace spline_test;
namespace fs = std::filesystem;

// Insect and Racer name their path as "/Rig/Track", from the root of the template. Track is
// shifted by 5 along z, so a world position can be told from a local one: the point (10, 0, 0)
// lies at (10, 0, 5).
constexpr const char* kRig = R"({
  "name": "Rig",
  "children": [
    { "name": "Track", "position": [0, 0, 5],
      "components": [ { "type": "SplinePath", "resolution": 8, "closed": false,
                        "points": [[0, 0, 0], [10, 0, 0], [20, 0, 0]] } ] },
    { "name": "Insect",
      "components": [ { "type": "SplineFollower", "path": "/Rig/Track", "followSpeed": 3,
                        "startDistance": 4, "autoStart": true,
                        "endOfPathInstruction": "Reverse", "offset": [0.5, 0],
                        "applyRotation": false } ] },
    { "name": "Racer",
      "components": [ { "type": "PathMover", "path": "/Rig/Track", "currentSpeed": 7,
                        "laneOffset": -1, "endOfPathInstruction": "Loop" } ] }
  ]
})";

// Writes the rig into a fresh temporary directory and makes that the content root, so
// Load("SplineRig") goes through the real file loader.
struct SplineContentTest : SplineFixture {
    void SetUp() override {
        SplineFixture::SetUp();
        // The content root is global, so the old one is kept here for TearDown to put back.
        previousRoot = Resources::ContentRoot();
        std::string pattern = (fs::temp_directory_path() / "chitin-spline-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it gets the string's own
        // writable buffer and the result is read back from pattern.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "prefabs");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything loads the file.
        std::ofstream(root / "prefabs" / "SplineRig.json") << kRig;
        Resources::SetContentRoot(root);
        // Cleared after the switch, so that nothing cached under the previous root is served in
        // place of this one's content.
        Resources::ClearCache();
    }
    void TearDown() override {
        // The objects go first, while the content root is still the one they came from. The cache
        // is cleared again below, or a later test could be given a prefab whose file is gone.
        SplineFixture::TearDown();
        Resources::SetContentRoot(previousRoot);
        Resources::ClearCache();
        // With an error code, remove_all reports a failure here and does not throw, so a leftover
        // directory does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root, previousRoot;
};

TEST_F(SplineContentTest, FieldsAndReferencesComeFromTheTemplate) {
    std::string error;
    Prefab rig = Resources::Load("SplineRig", &error);
    ASSERT_TRUE(rig) << error;
    GameObject* go = Instantiate(rig);
    ASSERT_NE(go, nullptr);

    auto* path = go->transform()->Find("Track")->gameObject()->GetComponent<SplinePath>();
    auto* follower = go->transform()->Find("Insect")->gameObject()->GetComponent<SplineFollower>();
    auto* mover = go->transform()->Find("Racer")->gameObject()->GetComponent<PathMover>();
    ASSERT_TRUE(path && follower && mover);

    // The table is built from fields the loader wrote directly.
    EXPECT_EQ(path->resolution(), 8);
    EXPECT_EQ(path->pointCount(), 3);
    EXPECT_NEAR(path->length(), 20.f, 1e-3f);
    ExpectNear(path->GetPointAtDistance(10.f), {10, 0, 5}, 1e-3f);

    // The textual path was resolved to the Track of this instance, and the same holds for the
    // mover below.
    EXPECT_EQ(follower->path.get(), path);
    EXPECT_EQ(follower->endOfPathInstruction, EndOfPathInstruction::Reverse);
    EXPECT_EQ(follower->offset, Vector2(0.5f, 0.f));
    EXPECT_FALSE(follower->applyRotation);
    EXPECT_EQ(mover->path.get(), path);
    EXPECT_EQ(mover->endOfPathInstruction, EndOfPathInstruction::Loop);
    EXPECT_EQ(mover->laneOffset, -1.f);

    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(follower->isFollowing());
    // With autoStart the first tick already moves the follower: 4 + 3 * 0.02 = 4.06. The same tick
    // is one physics step for the mover, which covers 0.14.
    EXPECT_NEAR(follower->distance(), 4.f + 3.f * 0.02f, 1e-4f);
    EXPECT_NEAR(mover->distanceTravelled, 7.f * 0.02f, 1e-4f);
}

// A behaviour that runs on its own copy of a path asset needs the copy to be a whole path.
TEST_F(SplineContentTest, CopyOfALiveRigHasItsOwnPath) {
    GameObject* original = Instantiate(Resources::Load("SplineRig"));
    ASSERT_NE(original, nullptr);
    auto* originalPath =
        original->transform()->Find("Track")->gameObject()->GetComponent<SplinePath>();
    // Makes the live rig differ from its template, so equal points further down can only come from
    // copying the live object.
    originalPath->AddPoint({20, 0, 10});

    GameObject* copy = Instantiate(original, Vector3(0, 0, 100), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* path = copy->transform()->Find("Track")->gameObject()->GetComponent<SplinePath>();
    auto* follower =
        copy->transform()->Find("Insect")->gameObject()->GetComponent<SplineFollower>();
    ASSERT_TRUE(path && follower);
    EXPECT_NE(path, originalPath);
    // The reference inside the copy must lead to the copy's own Track; if it still led to the
    // source rig, the two would share one path.
    EXPECT_EQ(follower->path.get(), path);
    EXPECT_EQ(path->points(), originalPath->points());
    EXPECT_NEAR(path->length(), originalPath->length(), 1e-3f);
    // The copy's root is placed at z = 100 and Track keeps its local 5, which gives 105.
    EXPECT_NEAR(path->GetPointAtDistance(0.f).z, 105.f, 1e-3f);
}

}  // namespace

/*
 * Checks the real content folder against the flow code: scene and prefabs validate, the sound
 * manager's default clips load, and each entry of the level table gives a track between 150 and
 * 260 units long. The suite setup swaps the global content root and the teardown puts it back, so
 * the tests all read through that shared static state. Before each test the engine is made fresh
 * and the game's services are installed on top. The last test joins the parts by playing five
 * seconds of the first level and comparing the distance covered with the stored speed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/GameBoot.h"
#include "game/GameTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SoundManager.h"
#include "game/player/CharacterController.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// The shipped game scene, its layouts and its sounds, read from the real content folder.
struct FlowContentTest : FlowTest {
    // Hides FlowTest's suite setup instead of extending it, so the fixture's small layouts are not
    // installed here and the types have to be registered again.
    static void SetUpTestSuite() {
        RegisterAllTypes(Registry::Get());
        RegisterFlowTypes(Registry::Get());
        // The old root must be read before it is replaced, because teardown has no other source to
        // restore it from.
        saved() = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) / "content");
        Resources::ClearCache();
    }
    static void TearDownTestSuite() {
        Resources::SetContentRoot(saved());
        Resources::ClearCache();
    }
    void SetUp() override {
        FlowTest::SetUp();
        GameBoot::InstallServices();
    }
    static std::filesystem::path& saved() {
        static std::filesystem::path p;
        return p;
    }
    static std::string Join(const std::vector<std::string>& errors) {
        std::string all;
        for (const std::string& e : errors)
            all += e + "\n";
        return all;
    }
};

TEST_F(FlowContentTest, TheGameSceneAndEveryLayoutAreValid) {
    std::vector<std::string> errors;
    EXPECT_TRUE(
        ContentLoader::ValidateScene(Resources::ContentRoot() / "scenes/InsectScene.json", errors))
        << Join(errors);
    // Emptied between checks so that a failure message cannot show errors left over from an
    // earlier asset.
    errors.clear();
    EXPECT_TRUE(ContentLoader::ValidatePrefab("EndPoint/EndPoint", errors)) << Join(errors);
    for (int i = 0; i < 12; ++i) {
        errors.clear();
        EXPECT_TRUE(ContentLoader::ValidatePrefab("Levels/Level" + std::to_string(i), errors))
            << Join(errors);
    }
}

TEST_F(FlowContentTest, EveryNamedClipHasARecipe) {
    // A plain local object attached to no GameObject: only the clip names set by its member
    // defaults are read.
    SoundManager defaults;
    for (const std::string* clip :
         {&defaults.bgClip, &defaults.buttonClip, &defaults.eatInsect, &defaults.bombHitClip,
          &defaults.shoot, &defaults.upGrade, &defaults.downGrade, &defaults.skullcollection,
          &defaults.progression, &defaults.cash, &defaults.hitBiggerInsect,
          &defaults.squidManDieSound, &defaults.portalOpenSound, &defaults.areaWinSound,
          &defaults.raceCollectBooster, &defaults.raceCompleteSound}) {
        std::string error;
        AudioClipHandle handle = AudioClips::Load(*clip, &error);
        EXPECT_TRUE(handle->valid()) << *clip << ": " << error;
        EXPECT_GT(handle->length(), 0.f) << *clip;
    }
}

TEST_F(FlowContentTest, EveryTableEntryBuildsAPathOfPlayableLength) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    auto* manager = FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->levels.size(), 12u);
    // The manager is replaced on each pass. After Fresh the old pointer must not be used until it
    // is looked up again below, and the loop condition then reads the new one.
    for (size_t i = 0; i < manager->levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        Fresh();
        GameBoot::InstallServices();
        // Has to follow Fresh, which empties the store. The counter is kept under the scene's
        // name, so storing 3 makes the load build entry 3.
        PlayerPrefs::SetInt("InsectScene", static_cast<int>(i));
        ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
        manager = FindObjectOfType<LevelManager>();
        EXPECT_EQ(manager->levelNo, static_cast<int>(i));
        SplinePath* path = manager->levels[i].path.get();
        ASSERT_NE(path, nullptr);
        EXPECT_GE(path->length(), 150.f);
        EXPECT_LE(path->length(), 260.f);
    }
}

TEST_F(FlowContentTest, AFreshInstallRunsTheInsectAlongTheFirstTrack) {
    // A fresh store: the scene's upgrade manager stores the first track speed.
    ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    Frames(1);
    EXPECT_EQ(GameController::gameState, GameState::Home);
    auto* insect = FindObjectOfType<CharacterController3::CharacterController>();
    ASSERT_NE(insect, nullptr);
    ASSERT_TRUE(insect->pathFollower);
    EXPECT_EQ(insect->pathFollower->path.get(),
              FindObjectOfType<LevelManager>()->levels[0].path.get());
    const float speed = PlayerPrefs::GetFloat("SpeedInsectScene");
    EXPECT_GT(speed, 0.f);
    GameController::changeGameState(GameState::Gameplay);
    Frames(300);
    // 300 frames of 1/60 s are 5 s of play. With a stored speed of 6, for example, the distance
    // would have to lie between 29 and 31.
    EXPECT_NEAR(insect->pathFollower->distance(), speed * 5.f, 1.f);
    EXPECT_TRUE(SoundManager::Instance);
}

}  // namespace

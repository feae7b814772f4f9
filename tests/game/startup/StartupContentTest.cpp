/*
 * Checks the shipped content itself: the splash scene and the level progression prefab must pass
 * the loader's validation, and the prefab must then work as a live object. The test points
 * Resources at the real content folder, validates, instantiates the prefab and ticks the engine
 * through five level completions. The content root, resource cache and build list outlive the
 * test, so it saves the old root first and resets all three at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/ProgressionTypes.h"
#include "game/startup/StartupTypes.h"

namespace {

// The shipped splash scene and planet bar, read from the real content folder.
TEST(StartupContentTest, SplashSceneAndPlanetBarAreValid) {
    RegisterAllTypes(Registry::Get());
    RegisterStartupTypes(Registry::Get());
    RegisterProgressionTypes(Registry::Get());
    const std::filesystem::path saved = Resources::ContentRoot();
    Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) / "content");
    Resources::ClearCache();
    BuildList::Reload();

    std::vector<std::string> errors;
    EXPECT_TRUE(
        ContentLoader::ValidateScene(Resources::ContentRoot() / "scenes/Splash.json", errors));
    EXPECT_TRUE(ContentLoader::ValidatePrefab("UI/LevelProgression", errors));
    std::string all;
    for (const std::string& e : errors)
        all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;

    // The bar's references land on its own pieces, and a planet completes in five levels.
    Engine::Reset();
    PlayerPrefs::DeleteAll();
    GameObject* root = Instantiate(Resources::Load("UI/LevelProgression"));
    ASSERT_NE(root, nullptr);
    auto* bar = root->GetComponent<Levelprogression>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->progressionImg && bar->percentText && bar->planetPopUp);
    EXPECT_EQ(bar->plantes.size(), bar->UnlockLizard.size());
    // Needs at least one decrease value per percent value. With an empty percentValue the unsigned
    // subtraction wraps to the largest size, so the check fails then too.
    EXPECT_GT(bar->decreaseValues.size(), bar->percentValue.size() - 1);
    for (int level = 0; level < 5; ++level) {
        bar->UpdateProgressionBar();
        // 80 frames at 1/60 s give each update about 1.33 s to play out before the next.
        for (int i = 0; i < 80; ++i)
            Engine::Get().Tick(1.f / 60.f);
    }
    EXPECT_EQ(Levelprogression::Planet(), 1);
    EXPECT_EQ(Levelprogression::torchProgress(), 0);
    PlayerPrefs::DeleteAll();

    Engine::Reset();
    Resources::SetContentRoot(saved);
    Resources::ClearCache();
    BuildList::Reload();
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"
#include "tests/game/ShippedContentTest.h"

namespace {
class FootprintContentTest : public ShippedContentTest {};

// The shipped ground is what the insect's feet look for: prints appear once play starts, each
// is gone a second later, and a long run reuses the same few copies.
TEST_F(FootprintContentTest, TheInsectLeavesPrintsOnTheGroundWhileItRuns) {
    GameBoot::InstallServices();
    ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    auto count = [](bool showingOnly) {
        int n = 0;
        Engine::Get().ForEachObject([&](GameObject* go) {
            if (go->name.find("FootStep") == std::string::npos) return;
            if (!showingOnly || go->activeInHierarchy()) ++n;
        });
        return n;
    };
    auto prints = [&] { return count(true); };
    for (int i = 0; i < 60; ++i)
        Engine::Get().Tick(1.f / 60.f);
    EXPECT_EQ(prints(), 0) << "none before play";
    GameController::changeGameState(GameState::Gameplay);
    for (int i = 0; i < 90; ++i)
        Engine::Get().Tick(1.f / 60.f);
    const int shown = prints();
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 5) << "one every 0.3 s, each for a second";
    for (int i = 0; i < 600; ++i)
        Engine::Get().Tick(1.f / 60.f);
    EXPECT_GE(prints(), 2) << "still printing after ten seconds";
    EXPECT_LE(count(false), 5) << "hidden prints are shown again rather than new ones made";
    // Switched off (a scene change of its own, a cut-scene), it leaves no print behind.
    GameObject* feet = GameObject::FindByPath("/PlayerInsect/Insect/Feet");
    ASSERT_NE(feet, nullptr);
    feet->SetActive(false);
    EXPECT_EQ(prints(), 0);
}
}  // namespace

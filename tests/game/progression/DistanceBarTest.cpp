#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"
#include "game/flow/Progress_Bar.h"
#include "tests/game/ShippedContentTest.h"

namespace {
class DistanceBarTest : public ShippedContentTest {};

// Every layout has one finish marker in play: its own end row on the first five levels, the
// shared end point after them. The bar fills as the insect runs, and reads empty once the
// insect has reached the end, whatever the distance says.
TEST_F(DistanceBarTest, TheBarFillsTowardTheFinishAndReadsEmptyAtTheEnd) {
    for (int level : {1, 5, 6, 12}) {
        SCOPED_TRACE(level);
        SetUp();
        PlayerPrefs::SetInt("InsectScene", level - 1);  // the scene's own level counter
        GameBoot::InstallServices();
        ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
        Engine::Get().Tick(1.f / 60.f);
        // The bar lives on the play panel, which wakes it when play starts.
        GameController::changeGameState(GameState::Gameplay);
        Engine::Get().Tick(1.f / 60.f);
        Progress_Bar* bar = Progress_Bar::Instance.get();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->endPoint);
        EXPECT_EQ(bar->endPoint->name, level <= 5 ? "End" : "EndPoint");
        EXPECT_GT(bar->totalDistance, 50.f);

        for (int i = 0; i < 60 * 3; ++i)
            Engine::Get().Tick(1.f / 60.f);
        Image* fill = bar->uiFillImage.get();
        ASSERT_NE(fill, nullptr);
        EXPECT_GT(fill->fillAmount(), 0.02f);
        EXPECT_LT(fill->fillAmount(), 0.9f);

        bar->EndReached();
        for (int i = 0; i < 10; ++i)
            Engine::Get().Tick(1.f / 60.f);
        EXPECT_EQ(fill->fillAmount(), 0.f);
    }
}
}  // namespace

/*
 * Drives the coin balance, its counters and the flying-coin effect through an engine that the
 * tests step by hand. A test builds a manager with Make, changes the balance, then compares the
 * static Coins(), the stored integer and the counter text. The preference store outlives
 * Engine::Reset, so a reset followed by another Make plays the part of the next scene load. Coins
 * of the effect come from a pool sized by Make and move over time, so their landing is checked
 * after Frames has advanced the engine.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/PrefabAsset.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"

namespace {

struct CoinsManagerTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        // Wiped here and again in TearDown, so neither leftovers from another test nor this one's
        // own values can hide what a new player gets.
        PlayerPrefs::DeleteAll();
        GameObject::Create("Bus")->AddComponent<GameController>();
        auto asset = std::make_shared<PrefabAsset>();
        asset->name = "Coin";
        asset->root = nlohmann::json{{"name", "Coin"}};
        coin = Prefab(asset);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::DeleteAll();
    }

    // Built inactive so the editor fields are in place before it wakes, as a scene load does.
    CoinsManager* Make(int maxCoins = 0, Transform* icon = nullptr) {
        GameObject* go = GameObject::Create("Coins");
        go->SetActive(false);
        auto* m = go->AddComponent<CoinsManager>();
        m->maxCoins = maxCoins;
        m->coinPrefab = coin;
        // At 0.4 s or less a flight is over within the Frames(30) that the effect tests wait.
        m->minAnimDuration = 0.2f;
        m->maxAnimDuration = 0.4f;
        counter = GameObject::Create("Counter")->AddComponent<Text>();
        m->coinUIText = Ref<Text>(counter);
        // Without an icon from the caller the coins head for (100, 200, 0), the landing point the
        // pool test expects.
        if (!icon) {
            icon = GameObject::Create("Icon")->transform();
            icon->SetPosition({100.f, 200.f, 0.f});
        }
        m->target = Ref<Transform>(icon);
        m->cashContainer =
            Ref<RectTransform>(GameObject::Create("Cash")->AddComponent<RectTransform>());
        // The pool and the counter text are ready as soon as this returns; tests read both without
        // stepping a frame.
        go->SetActive(true);
        return m;
    }
    // Pooled coins stay children of the container while inactive, so the active children are the
    // coins in flight.
    int ActiveImages(CoinsManager* m) const {
        int n = 0;
        for (Transform* t : m->cashContainer->transform()->children())
            n += t->gameObject()->activeSelf();
        return n;
    }

    Prefab coin;
    // Points at the text of the latest Make. Read it only between a Make and the next
    // Engine::Reset.
    Text* counter = nullptr;
};

TEST_F(CoinsManagerTest, NewPlayerGetsFifteenCoinsOnceEver) {
    CoinsManager* first = Make();
    EXPECT_EQ(CoinsManager::Coins(), 15);
    EXPECT_EQ(PlayerPrefs::GetInt("CashStartTime1"), 1);
    EXPECT_EQ(counter->text, "15");
    EXPECT_EQ(CoinsManager::Instance.get(), first);

    Engine::Reset();  // the next scene load
    Make();
    EXPECT_EQ(CoinsManager::Coins(), 15);
    // Spending down to 0 tells "already granted" apart from "has no coins": the third load must
    // leave 0 and not grant 15 again.
    CoinsManager::Instance->DecCoins(15);
    Engine::Reset();
    Make();
    EXPECT_EQ(CoinsManager::Coins(), 0);
}

TEST_F(CoinsManagerTest, BalanceArithmeticIsUncheckedButNeverWraps) {
    CoinsManager* m = Make();
    EXPECT_TRUE(m->CanDoTransaction(15));
    EXPECT_FALSE(m->CanDoTransaction(16));
    // DecCoins does not refuse: 15 - 20 is stored as -5. Callers that must not overspend have to
    // ask CanDoTransaction first, which accepts 15 of 15 and rejects 16.
    m->DecCoins(20);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), -5);
    EXPECT_EQ(counter->text, "-5");
    // The true sum lies 9 above INT_MAX, so the result is held at INT_MAX.
    CoinsManager::SetCoins(INT_MAX - 1);
    m->AddCoins(10);
    EXPECT_EQ(CoinsManager::Coins(), INT_MAX);
    CoinsManager::SetCoins(INT_MIN + 1);
    // The true difference, (INT_MIN + 1) - INT_MIN, is 1 and fits an int. Negating the argument
    // first would overflow, because INT_MIN has no positive counterpart.
    m->DecCoins(INT_MIN);
    EXPECT_EQ(CoinsManager::Coins(), 1);
}

TEST_F(CoinsManagerTest, EffectShowsNoMoreCoinsThanThePoolAndLeavesTheBalance) {
    CoinsManager* m = Make(3);
    ASSERT_EQ(m->coinsQueue.size(), 3u);
    EXPECT_EQ(ActiveImages(m), 0);
    // Five are asked for and three exist, so three fly and the queue is empty until they land.
    // This overload is for show: the balance stays at 15.
    m->AddCoins(Vector3(0.f, 0.f, 0.f), 5);
    EXPECT_EQ(ActiveImages(m), 3);
    EXPECT_TRUE(m->coinsQueue.empty());
    EXPECT_EQ(CoinsManager::Coins(), 15);

    CoinsManager::SetCoins(40);  // earned meanwhile; the counter shows it when coins land
    Frames(30);
    EXPECT_EQ(ActiveImages(m), 0);
    EXPECT_EQ(m->coinsQueue.size(), 3u);
    EXPECT_EQ(counter->text, "40");
    // A coin back in the queue keeps the position where it landed, which lets the check run after
    // the flight.
    for (Transform* t : m->cashContainer->transform()->children()) {
        EXPECT_EQ(t->position(), Vector3(100.f, 200.f, 0.f));
    }
}

// The counter's icon lives in a panel that is still asleep when the manager wakes, and the
// screen may change size afterwards: coins must land where the icon shows when they fly.
TEST_F(CoinsManagerTest, CoinsLandOnTheIconAsItIsLaidOutWhenTheyFly) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->sizeDelta = {720.f, 1280.f};
    // The centre lies at half the canvas size, which puts the top right corner at (720, 1280).
    canvas->transform()->SetPosition({360.f, 640.f, 0.f});
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    panel->SetActive(false);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->anchorMin = {0.f, 0.f};
    panelRect->anchorMax = {1.f, 1.f};
    // With anchors at opposite corners and no extra size the panel fills its parent, so the icon's
    // corner follows the canvas when that is resized.
    panelRect->sizeDelta = {0.f, 0.f};
    GameObject* icon = GameObject::Create("Icon");
    icon->transform()->SetParent(panel->transform(), false);
    auto* iconRect = icon->AddComponent<RectTransform>();
    iconRect->anchorMin = iconRect->anchorMax = {1.f, 1.f};  // the top right corner

    CoinsManager* m = Make(3, icon->transform());
    panel->SetActive(true);  // play starts
    m->AddCoins(Vector3(0.f, 0.f, 0.f), 1);
    Frames(30);
    EXPECT_EQ(m->targetPosition, Vector3(720.f, 1280.f, 0.f));
    // One of the three pooled coins flew; the other two must not have moved to the icon.
    int landed = 0;
    for (Transform* t : m->cashContainer->transform()->children())
        landed += t->position() == Vector3(720.f, 1280.f, 0.f);
    EXPECT_EQ(landed, 1);

    canvasRect->sizeDelta = {1080.f, 1920.f};  // the window grows
    canvas->transform()->SetPosition({540.f, 960.f, 0.f});
    // Sending the whole pool lets the loop below check every child. The corner is now at twice
    // (540, 960).
    m->AddCoins(Vector3(0.f, 0.f, 0.f), 3);
    Frames(30);
    for (Transform* t : m->cashContainer->transform()->children()) {
        EXPECT_EQ(t->position(), Vector3(1080.f, 1920.f, 0.f));
    }
}

TEST_F(CoinsManagerTest, CountersRefreshWhenPlayStartsAndMissingOnesAreSkipped) {
    CoinsManager* m = Make();
    m->coinUITextHome = Ref<Text>(GameObject::Create("Home")->AddComponent<Text>());
    CoinsManager::SetCoins(77);
    // Start runs in this frame, before the change of state that should refresh the texts.
    Frames(1);
    GameController::changeGameState(GameState::Gameplay);
    EXPECT_EQ(counter->text, "77");
    EXPECT_EQ(m->coinUITextHome->text, "77");
}

TEST_F(CoinsManagerTest, WorldPointsMapOntoTheCanvasAroundItsCentre) {
    GameObject* eye = GameObject::Create("Eye");
    auto* cam = eye->AddComponent<Camera>();
    cam->orthographic = true;
    // The orthographic size is half the visible height, so y = 5 is the top edge and maps to half
    // of 1920, which is 960. Likewise -2.5 is halfway down and gives -480.
    cam->orthographicSize = 5.f;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->sizeDelta = {1080.f, 1920.f};
    Vector3 top = CoinsManager::WordPointToCanvasPoint(cam, canvas, {0.f, 5.f, 10.f});
    EXPECT_NEAR(top.x, 0.f, 1e-3f);
    EXPECT_NEAR(top.y, 960.f, 1e-2f);
    Vector3 bottom = CoinsManager::WordPointToCanvasPoint(cam, canvas, {0.f, -2.5f, 10.f});
    EXPECT_NEAR(bottom.y, -480.f, 1e-2f);
    // Without a camera the result is the zero vector, whatever the point.
    EXPECT_EQ(CoinsManager::WordPointToCanvasPoint(nullptr, canvas, {1, 2, 3}), Vector3::zero());
}
}  // namespace

/*
 * Pins down GameController as a static event bus: invoking changeGameState records the state and
 * raises the one event that belongs to it. Home is also raised once when the component first
 * starts, and destroying the bus empties the events. Because the state and events are static, the
 * engine is reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Objects.h"
#include "game/flow/GameController.h"

namespace {
struct GameControllerTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // The bus answers state changes as soon as it is added. A Tick is needed only for its start,
    // which raises Home.
    GameController* MakeBus() { return GameObject::Create("Bus")->AddComponent<GameController>(); }
    static void Tick() { Engine::Get().Tick(1.f / 60); }
};

TEST_F(GameControllerTest, RaisesHomeAtFirstStartAndALateSubscriberMissesIt) {
    MakeBus();
    int early = 0, late = 0;
    GameController::onHome += [&] { ++early; };
    Tick();
    GameController::onHome += [&] { ++late; };
    Tick();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(GameController::gameState, GameState::Home);
}

TEST_F(GameControllerTest, RecordsTheStateEvenWithoutSubscribersAndRepeatsEvents) {
    MakeBus();
    Tick();
    GameController::changeGameState(GameState::Fail);
    EXPECT_EQ(GameController::gameState, GameState::Fail);

    int completes = 0;
    GameController::onLevelComplete += [&] { ++completes; };
    GameController::changeGameState(GameState::Complete);
    GameController::changeGameState(GameState::Complete);
    EXPECT_EQ(completes, 2);
}

TEST_F(GameControllerTest, EachStateReachesOnlyItsOwnEvent) {
    MakeBus();
    std::vector<int> seen;
    // The order must match the numeric values of GameState, since entry i is expected to fire for
    // the state with value i.
    Event<>* events[] = {
        &GameController::onHome,           &GameController::onGameplay,
        &GameController::onLevelComplete,  &GameController::onCompleteOpenWorldLevel,
        &GameController::onLevelFail,      &GameController::OnRevive,
        &GameController::onLizardLevelFail};
    for (int i = 0; i < 7; ++i)
        *events[i] += [&seen, i] { seen.push_back(i); };
    // Fired in reverse, so the recorded order proves which event each state reaches and cannot
    // just mirror the order of subscription.
    for (int i = 6; i >= 0; --i)
        GameController::changeGameState(static_cast<GameState>(i));
    EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    GameController::changeGameState(static_cast<GameState>(42));  // outside the table
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(GameControllerTest, DestroyingTheBusClearsEveryEvent) {
    GameController* bus = MakeBus();
    int plays = 0;
    GameController::onGameplay += [&] { ++plays; };
    Destroy(bus->gameObject());
    // The destruction is carried out by the frame, so the events are checked only after it.
    Tick();
    EXPECT_TRUE(GameController::changeGameState.Empty());
    GameController::changeGameState(GameState::Gameplay);  // nobody home: nothing happens
    // A new bus makes state changes work again, so a count of 0 shows that the old subscriber is
    // gone and not merely unreached.
    MakeBus();
    GameController::changeGameState(GameState::Gameplay);
    EXPECT_EQ(plays, 0);
}
}  // namespace

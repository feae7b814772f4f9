#pragma once
// The game scene's state bus. Any component asks for a state change by invoking
// changeGameState; the per-state events tell every subscriber. All of it is static, and it is
// cleared when the controller is destroyed, so each scene load subscribes afresh.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/flow/GameState.h"

class GameController : public Component {
public:
    static inline GameState gameState = GameState::Home;
    static inline Event<GameState> changeGameState;

    static inline Event<> onHome;
    static inline Event<> onGameplay;
    static inline Event<> onLevelComplete;
    static inline Event<> onCompleteOpenWorldLevel;
    static inline Event<> onLevelFail;
    static inline Event<> OnRevive;
    static inline Event<> onLizardLevelFail;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The handler placed into changeGameState; callers invoke changeGameState instead.
    void ChangeGameState(GameState state);

    static void Describe(TypeBuilder<GameController>& t);
};

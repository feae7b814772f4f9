#pragma once
// The race scene's state bus, apart from the track levels' one. Any component asks for a race
// state by invoking changeGameStateRace; the per-state events tell the subscribers. All of it is
// static and cleared when the controller is destroyed, so each load subscribes afresh; the last
// state stays readable until the next scene raises HomeRace.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/race/GameStateRace.h"

template <class T>
class TypeBuilder;

class RaceGameController : public Component {
public:
    static inline GameStateRace gameStateRace = GameStateRace::HomeRace;
    static inline Event<GameStateRace> changeGameStateRace;

    static inline Event<> onGameplayRace;
    static inline Event<> onLevelFailRace;
    static inline Event<> onReviveRace;
    static inline Event<> onHomeRace;
    static inline Event<> onCompleteRaceLevel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The handler placed into changeGameStateRace; callers invoke changeGameStateRace instead.
    void ChangeGameStateRace(GameStateRace state);

    static void Describe(TypeBuilder<RaceGameController>& t);
};

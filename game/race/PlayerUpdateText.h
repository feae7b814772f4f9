#pragma once
// The finish podium: runners entering its trigger jump onto the podium spots in order of
// arrival, the flags drop as they land, and the third landing wins the race, whatever place
// the player took. Each runner counts once; arrivals past the spots are counted, not placed.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class GameObject;
class ParticleSystem;
class Transform;
template <class T>
class TypeBuilder;

class PlayerUpdateText : public Component {
public:
    static constexpr float kJumpHeight = 10.f;
    static constexpr float kJumpSeconds = 1.f;
    static constexpr float kFlagDropSeconds = 0.5f;
    static constexpr float kParticleDelay = 0.55f;
    static constexpr float kTurnSeconds = 0.25f;
    static constexpr float kSoundDelay = 0.25f;
    static constexpr float kCompleteDelay = 1.5f;
    static constexpr int kLandingsToWin = 3;

    std::vector<Ref<Transform>> targetPositions;  // podium spots, in order of arrival
    std::vector<Ref<Transform>> endingFlag;       // three flags, dropped to local height 0
    Ref<ParticleSystem> raceCompleteParticle;

    int updateSetCount = 0;       // runners sent to a spot
    int updateCompleteCount = 0;  // runners landed on their spot
    std::vector<Ref<GameObject>> triggeredObjects;

    void OnTriggerEnter(Collider& other) override;

    // A runner sent to a spot has landed on it.
    void Landed(GameObject* runner);

    static void Describe(TypeBuilder<PlayerUpdateText>& t);

private:
    void DropFlag(size_t index);
    Routine CompleteRoutine();
    Routine ParticleRoutine();
};

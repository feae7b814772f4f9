#pragma once
// Steers the player's racer model sideways on its runner: the runner follows its path, the
// model slides across it from the "Horizontal" axis, and its tilt relaxes back to straight.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Transform;
template <class T>
class TypeBuilder;

class RacePlayerControler : public Component {
public:
    static inline Ref<RacePlayerControler> instance;

    static constexpr float kSideSpeed = 220.f;  // world units per second at full axis
    static constexpr float kSideLimit = 6.f;    // either side of the path

    Ref<Transform> Child;     // the racer model; the race's racer choice fills it in
    float ChildHSpeed = 5.f;  // how fast the model's tilt relaxes
    bool WalkOnRode = false;  // set: the model stays where it is

    void Awake() override;

    // One steering step; the runner's input component calls it every frame.
    void ChildMovement();

    static void Describe(TypeBuilder<RacePlayerControler>& t);
};

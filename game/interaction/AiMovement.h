#pragma once
// An open-world wanderer: it drops onto the ground, turns once to a random heading and walks
// straight on (its LookAtManager moves it every frame). A smaller creature it runs into head-on
// is eaten.
//
// Two creatures without rigid bodies never report a contact to each other, and a landed
// wanderer has given its body up; so while walking it also looks for creatures touching it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class Collectable;

class AiMovement : public Component {
public:
    static constexpr float kHeadOnLimit = 30.f;  // degrees either side of straight ahead

    bool gameStarted = false;
    bool canMove = false;
    bool canRoate = false;  // the one turn has been made
    float speed = 1.5f;
    float touchRadius = 0.6f;  // how near another creature counts as touching
    Ref<Collectable> collectable;
    float CurrentAngle = 0.f;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(Collision& collision) override;

    // One frame of walking, driven by the manager.
    void Walk(float dt);
    void Turn();
    // The contact rule against another object: eats it if it is a smaller creature met head-on.
    void Touch(GameObject* other);
    static bool IsHeadOn(float signedAngle);

    static void Describe(TypeBuilder<AiMovement>& t);

private:
    Routine Land();

    bool landing_ = false;
    std::vector<Collider*> touching_;
};

}  // namespace InteractSyetem

#pragma once
// The start of a boss fight. The insect's contact brings the boss model in, spawns the larva
// ring, stops the track and hands control to the shooting behaviour with a short tap hint. In
// the game scene it also marks the end point as reached once, so later loads of the scene show
// the other end-point figure.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class Animator;
class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class Fight : public TriggerEffector {
public:
    static inline Ref<Fight> Instance;

    static constexpr const char* kUpdateEndPointKey = "UpdateEndPoint";
    static constexpr int kLarvaCount = 22;
    static constexpr float kHintIdleDelay = 1.f;
    static constexpr float kHintSeconds = 6.f;

    std::string activeSceneName;  // taken at start; "InsectScene" and "LizardScene" matter
    Prefab venomPrefeb;           // the boss model
    Ref<Transform> venomInstantiatePos;
    Ref<Transform> parent;
    Ref<::Animator> venom;  // the created boss model's; the boss fires "Hit", "Attack", "Idle"
    Ref<GameObject> healthBar;
    Ref<Transform> target;       // what the insect shoots at
    Ref<Transform> targetLarwa;  // where the larvae creep
    Ref<GameObject> endPointCharacter;
    Ref<GameObject> RemainendPointCharacter;
    Ref<CharacterController3::CharacterController> characterController;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateEndPointCharacter();
    static int UpdateEndPoint();
    static void SetUpdateEndPoint(int value);

    static void Describe(TypeBuilder<Fight>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem

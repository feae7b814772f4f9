#pragma once
// A larva of the ring spawned around the insect before a fight. It waits until the fight
// starts, then creeps towards the fight's larva target, where a "Legs" catcher eats it. When
// the catcher has eaten every larva of the ring it takes the insect too, and the level is won.

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class MeshRenderer;
class ParticleSystem;
class Transform;

namespace InteractSyetem {

class Lawra : public Component {
public:
    static constexpr float kCreepRate = 0.2f;  // of the remaining way, per second of physics
    static constexpr float kSettleDelay = 0.1f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kSettleHeight = 0.15f;
    static constexpr float kEatenScale = 0.06f;
    static constexpr float kEatSeconds = 0.5f;
    static constexpr float kCompleteDelay = 0.5f;
    static constexpr int kWinFactor = 5;

    bool canfight = false;
    Ref<Transform> target;
    Ref<MeshRenderer> meshRenderer;  // repainted `black` when eaten
    Material black;
    Ref<GameObject> antData;  // the model, hidden when eaten
    Ref<ParticleSystem> Death;
    bool canMove = false;  // set by the spawner, not read
    bool isLarwa = false;  // not used

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    void StartFight(bool fight);
    void ChangeBehaviour();
    void EatEffect(Transform* leg);
    void PlayerEatEffect(Transform* leg);

    static void Describe(TypeBuilder<Lawra>& t);
};

}  // namespace InteractSyetem

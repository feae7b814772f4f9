#pragma once
// An open-world creature's close range. A stronger creature that the insect comes this near
// jumps onto it (which ends the run); a prey creature is reeled in on a rope, drained of its
// health bar, pulled onto the insect and removed from play. Each creature is reeled in once per
// play.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class Image;
class ParticleSystem;
class Text;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class LineRendererController;

class PlayerDetection : public TriggerEffector {
public:
    static constexpr float kRopeSeconds = 1.5f;
    static constexpr float kDrainStep = 0.1f;

    Vector3 initialPosition{0.f, 0.f, 0.f};
    Ref<CharacterController3::CharacterController> characterController;
    bool isLineGenrated = false;
    Ref<GameObject> newLine;
    Ref<LineRendererController> rendererController;
    Ref<GameObject> characterHealthFillerBg;  // optional
    Ref<Image> characterHealthFiller;
    Ref<Text> characterHealthFillerText;  // optional
    Ref<ParticleSystem> squidManBonePar;

    void Awake() override;
    void Start() override;

    Routine DecreaseFillerOverTime();
    void UpdateStatusText();
    void OnFillerEmpty();
    void JumpScenario();
    void DestroyParticleSystem();
    void OnGamePlay();

    static void Describe(TypeBuilder<PlayerDetection>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;

private:
    void StopCreature();
    GameObject* Root() const;
};

}  // namespace InteractSyetem

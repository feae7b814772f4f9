#pragma once
// A skull pickup on tracks, in the lizard scene and in the open world. The insect takes it for
// one coin. A "Legs" catcher can take it too; then only every third skull pays, counted in the
// settings so the count carries over between runs.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class Skull : public TriggerEffector {
public:
    static constexpr const char* kSkullCountKey = "SkullCOunt";
    static constexpr int kSkullsPerCoin = 3;
    static constexpr float kShrinkSeconds = 0.5f;

    Ref<CharacterController3::CharacterController> characterController;  // set on contact

    void OnTriggerEnter(Collider& other) override;

    static int SkullCOunt();
    static void SetSkullCOunt(int value);

    static void Describe(TypeBuilder<Skull>& t);

private:
    void TakenByLegs(Collider& legs);
    void TakenByPlayer(Collider& player);
    bool taken_ = false;
};

}  // namespace InteractSyetem

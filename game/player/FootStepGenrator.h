#pragma once
// Leaves a footprint where the insect's feet touch the ground: at most one every 0.3 seconds,
// none before play starts. Each print shows for a second; the copies are kept and reused, so a
// running insect makes no new objects once its few prints exist.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

template <class T>
class TypeBuilder;
class GameObject;

namespace CharacterController3 {

class FootStepGenrator : public Component {
public:
    static constexpr float kFootprintSeconds = 1.f;
    static constexpr float kGapSeconds = 0.3f;

    float rayCastLength = 1.f;
    int layerMask = ~0;
    Prefab prefebFootStep;
    bool canGenrate = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;  // its prints would otherwise stay until it is back
    void OnDestroy() override;
    void AllowFootStep() { canGenrate = true; }

    static void Describe(TypeBuilder<FootStepGenrator>& t);

private:
    struct Print {
        Ref<GameObject> object;
        float shownAt = 0.f;
    };
    void HideOldPrints();
    GameObject* FreePrint();

    std::vector<Print> prints_;
};

}  // namespace CharacterController3

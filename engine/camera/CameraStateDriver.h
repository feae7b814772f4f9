#pragma once
// Lets a camera rig's animation controller choose the shot: each time the animator enters a
// state listed here, that state's VirtualCamera is enabled and the other listed ones are
// disabled, so firing a trigger such as "End" on the rig changes the view. States not listed
// leave the shots as they are, and nothing is touched between state changes, so game code may
// still switch a shot off itself.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

struct CameraStateInstruction {
    std::string state;
    Ref<VirtualCamera> camera;

    static void Describe(TypeBuilder<CameraStateInstruction>& t);
};

class CameraStateDriver : public Component {
public:
    // Editor fields.
    Ref<Animator> animator;  // empty: the Animator on this object or below it
    std::vector<CameraStateInstruction> instructions;

    static void Describe(TypeBuilder<CameraStateDriver>& t);

    // The shot listed for a state, or null.
    VirtualCamera* CameraFor(std::string_view state) const;

    void Start() override;
    void LateUpdate() override;

private:
    Animator* Source();
    void Apply(const std::string& state);

    std::string applied_;  // the animator state the shots were last set for
    bool hasApplied_ = false;
};

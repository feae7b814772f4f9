#pragma once
// A swappable movement behaviour of the player insect. Behaviours are components on their own
// objects under the player (one object per asset, tuning fields in content), driven through
// their owner's OnInit / OnUpdate / OnFixedUpdate rather than by the engine's own hooks, and
// switched on and off through CanControl.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Transform;
template <class T>
class TypeBuilder;

namespace ZareVizEvado {
class GameDevBehaviour;
}

namespace CharacterController3 {

class CharacterBehaviour : public Component {
public:
    // Limits of the sideways movement, in the owner's parent frame.
    static constexpr float kDefaultClampMax = 1.8f;
    static constexpr float kDefaultClampMin = -2.5f;

    Ref<ZareVizEvado::GameDevBehaviour> behaviour;  // the owner, set by Init(owner)
    float clampValueMax = kDefaultClampMax;
    float clampValueMin = kDefaultClampMin;
    Ref<Transform> targetBoss;  // where the fight behaviour shoots

    virtual bool CanControl() const { return canControl_; }
    virtual void SetCanControl(bool value) { canControl_ = value; }
    // Binds to the owner's callbacks; the normal clamp limits come back with it.
    virtual void Init(ZareVizEvado::GameDevBehaviour* owner);
    // Run from the owner's start: control off, input readers fresh.
    virtual void Init();
    virtual void DoUpdate() = 0;
    virtual void DoFixedUpdate() = 0;

    static void Describe(TypeBuilder<CharacterBehaviour>& t);

protected:
    // The owner, or null once it is gone.
    ZareVizEvado::GameDevBehaviour* owner() const;

private:
    bool canControl_ = false;
};

}  // namespace CharacterController3

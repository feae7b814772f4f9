#pragma once
// Base of every effector on a level object. Contacts reach OnEffect only when the touching
// collider's object, or an ancestor of it, carries an effect container (the player's character
// controller); enemies and props passing through are ignored before any reaction runs.
//
// Subclasses override OnEffect and call the base version first: it records the contact point
// and asks the container for this effector's effect.

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/interaction/IEffectContainer.h"
#include "game/interaction/IEffector.h"

class Collider;

namespace InteractSyetem {

class EffectorBase : public Component, public IEffector {
public:
    std::string id;  // set in the level editor

    const std::string& Id() const override { return id; }
    Vector3 effectPoint() const override { return effectPoint_; }

    // The container on the collider's object or its nearest ancestor that has one; null when
    // there is none.
    static IEffectContainer* FindContainer(const Collider& other);

    static void Describe(TypeBuilder<EffectorBase>& t);

protected:
    EffectorBase() = default;  // only concrete effectors go on objects

    virtual void OnEffect(Collider& other, IEffectContainer& container);
    // The shared entry rule of trigger and collision effectors.
    void Dispatch(Collider& other, bool triggered);
    void SetEffectPoint(Vector3 point) { effectPoint_ = point; }

private:
    Vector3 effectPoint_{0.f, 0.f, 0.f};
};

}  // namespace InteractSyetem

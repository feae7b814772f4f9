#pragma once
// Base of components that drive plain behaviour objects: it raises OnInit when first started,
// OnUpdate every frame and OnFixedUpdate every physics step, so the behaviours need no
// component of their own.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Animator;
class Collider;
class Rigidbody;
template <class T>
class TypeBuilder;

namespace ZareVizEvado {

class GameDevBehaviour : public Component {
public:
    using Callback = Event<>::Fn;
    using Token = Event<>::Token;

    // Cached on first use; searched again once missing or destroyed.
    Ref<::Collider> collider;
    Ref<::Rigidbody> rigidbody;
    Ref<::Animator> animator;

    Event<> OnInit;
    Event<> OnUpdate;
    Event<> OnFixedUpdate;

    // On this object.
    ::Collider* Collider();
    ::Rigidbody* Rigidbody();
    // On this object or its children.
    ::Animator* Animator();

    Token SubscribeOnInit(Callback fn) { return OnInit += std::move(fn); }
    void UnsubscribeOnInit(Token token) { OnInit -= token; }
    Token SubscribeOnUpdate(Callback fn) { return OnUpdate += std::move(fn); }
    void UnsubscribeOnUpdate(Token token) { OnUpdate -= token; }
    Token SubscribeOnFixedUpdate(Callback fn) { return OnFixedUpdate += std::move(fn); }
    void UnsubscribeOnFixedUpdate(Token token) { OnFixedUpdate -= token; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<GameDevBehaviour>& t);
};

}  // namespace ZareVizEvado

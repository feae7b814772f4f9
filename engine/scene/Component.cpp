/*
 * Passes a component's calls on: questions of identity go to its GameObject, while enabling,
 * coroutines and timed invokes go to the Engine. gameObject_ is used unchecked, so it must be set
 * before the accessors here are called.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
    Engine::Get().SetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Engine::Get().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) {
    Engine::Get().StopRoutine(routine);
}
void Component::StopAllCoroutines() {
    Engine::Get().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    Engine::Get().ScheduleInvoke(*this, method, delay, -1.f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    // A rate of 0 or less becomes -1, the value Invoke passes, so InvokeRepeating("Fire", 2, 0) is
    // scheduled exactly like Invoke("Fire", 2).
    Engine::Get().ScheduleInvoke(*this, method, delay, repeatRate > 0.f ? repeatRate : -1.f);
}
void Component::CancelInvoke(std::string_view method) {
    // An empty name must stop here, because CancelInvoke() passes an empty one to cancel without
    // naming a method.
    if (!method.empty()) Engine::Get().CancelInvokes(*this, method);
}
void Component::CancelInvoke() {
    Engine::Get().CancelInvokes(*this, {});
}
bool Component::IsInvoking(std::string_view method) const {
    return Engine::Get().IsInvoking(*this, method);
}

/*
 * Turns a call held as data (target object, component type name, method name) into a real one.
 * Invoke lets Resolve find the component and method, then runs the method, or logs the reason
 * Resolve gave.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Debug.h"

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method);
}

bool PersistentCall::Resolve(std::string& error) const {
    // A cached pair is reused without looking at the three fields again; once the component is
    // gone, the search starts over.
    if (resolved_ && method_) return true;
    method_ = nullptr;
    resolved_.Reset();
    GameObject* go = target.get();
    if (!go) {
        error = "its target object is missing";
        return false;
    }
    if (method.empty()) {
        error = "it names no method";
        return false;
    }
    for (const auto& c : go->components()) {
        // A component of the right type that lacks the method does not end the search.
        if (!component.empty() && !c->type().IsA(component)) continue;
        if (const MethodInfo* m = c->type().FindMethod(method)) {
            resolved_ = c.get();
            method_ = m;
            return true;
        }
    }
    error = component.empty()
                ? "no component of " + go->Path() + " has a method '" + method + "'"
                : go->Path() + " has no " + component + " with a method '" + method + "'";
    return false;
}

void PersistentCall::Invoke(const Component& owner) const {
    std::string error;
    if (!Resolve(error)) {
        Debug::LogError("{}: cannot call '{}': {}", owner.gameObject()->Path(), method, error);
        return;
    }
    method_->call(*resolved_.get());
}

#pragma once
// Runs one component hook so that a fault in it is logged and stops nothing else: no fault in
// one component's Update, trigger or lifecycle call ends the frame for the others.

#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

// The hook may destroy its own component; the report then names it from what was read before.
template <class F>
void GuardedHook(Component& c, const char* hook, F&& f) {
    const TypeInfo* type = &c.type();
    const ObjectId id = c.id();
    auto where = [&]() -> std::string {
        return Object::Resolve(id) == &c ? "'" + c.name() + "'" : "a destroyed object";
    };
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("{} of {} on {} failed: {}", hook, type->name, where(), e.what());
    } catch (...) {
        Debug::LogError("{} of {} on {} failed", hook, type->name, where());
    }
}

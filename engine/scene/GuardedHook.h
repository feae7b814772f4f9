#pragma once
// Runs one component hook so that a fault in it is logged and stops nothing else: no fault in
// one component's Update, trigger or lifecycle call ends the frame for the others.

#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

template <class F>
void GuardedHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("{} of {} on '{}' failed: {}", hook, c.type().name, c.name(), e.what());
    } catch (...) {
        Debug::LogError("{} of {} on '{}' failed", hook, c.type().name, c.name());
    }
}

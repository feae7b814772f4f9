#pragma once
// A call of owner->method() that does nothing once the owner is destroyed: for callbacks that
// may arrive after a scene load took their object away (ad rewards, timers).

#include <functional>

#include "engine/core/Ref.h"

template <class T>
std::function<void()> WhileAlive(T* owner, void (T::*method)()) {
    return [ref = Ref<T>(owner), method] {
        if (T* o = ref.get()) (o->*method)();
    };
}

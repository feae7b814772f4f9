#pragma once
// A call written in content: "on click, call method M on object T". The method is one a
// component registered with TypeBuilder::Method (no arguments). `component` picks the
// component by registered type name; empty means the first component of the target whose type
// has the method.
//
//   "onClick": [ {"target": "/GameManager", "component": "UIManager", "method": "NextLevel"} ]

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

class PersistentCall {
public:
    Ref<GameObject> target;
    std::string component;
    std::string method;

    // Finds the method now; false with a reason when it cannot be called.
    bool Resolve(std::string& error) const;
    // Calls it. A call that cannot be made logs an error naming `owner` and does nothing else.
    void Invoke(const Component& owner) const;

    static void Describe(TypeBuilder<PersistentCall>& t);

private:
    // Found once, kept while the target lives.
    mutable Ref<Component> resolved_;
    mutable const MethodInfo* method_ = nullptr;
};

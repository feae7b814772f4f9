/*
 * Looks up type records by name or C++ type, and stores the shared descriptions of field types. A
 * component type used before it is registered gets a placeholder, which Registry::Add later
 * recognises through IsPlaceholder and completes. Records and descriptions keep their addresses
 * while the collections grow, so callers may hold on to the pointers.
 */
#include "engine/scene/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>

namespace registry_detail {
// Falls back to the raw name when demangling fails. The buffer comes from malloc, hence free,
// which accepts null.
std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}
}  // namespace registry_detail

namespace {
using registry_detail::Demangle;

std::deque<ValueType>& ValueTypes() {
    static std::deque<ValueType> all;  // deque: addresses stay put
    return all;
}
}  // namespace

Registry& Registry::Get() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& t) const {
    // Every object built asks for its transform's record: the last answer is kept. A type's
    // record never changes once it has one (a placeholder is completed in place).
    thread_local const Registry* lastRegistry = nullptr;
    thread_local const std::type_info* lastType = nullptr;
    thread_local const TypeInfo* lastInfo = nullptr;
    // Compares addresses only; a second type_info object for the same type just falls through to
    // the map.
    if (lastRegistry == this && lastType == &t) return lastInfo;
    auto it = byType_.find(t);
    // A miss is not remembered, so a type registered later is found by the next call.
    if (it == byType_.end()) return nullptr;
    lastRegistry = this;
    lastType = &t;
    lastInfo = it->second;
    return lastInfo;
}

// A placeholder is reachable by type only, so a record its own name does not lead to is one.
bool Registry::IsPlaceholder(const TypeInfo& t) const {
    auto it = byName_.find(t.name);
    return it == byName_.end() || it->second != &t;
}

const TypeInfo* Registry::Unregistered(const std::type_info& t, const char* name) {
    if (const TypeInfo* found = Find(t)) return found;
    auto info = std::make_unique<TypeInfo>();
    info->name = Demangle(name);
    info->isComponent = true;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byType_[t] = raw;  // not by name: content cannot create it
    return raw;
}

namespace registry_detail {
ValueType* NewValueType() {
    return &ValueTypes().emplace_back();
}

// The table never changes once built, so pointers into it stay good. Kinds that need a description
// per C++ type, such as Enum or List, are not in it and give null.
const ValueType* Builtin(FieldKind kind) {
    static const auto table = [] {
        std::vector<ValueType> t;
        auto add = [&](FieldKind k, const char* n) {
            ValueType v;
            v.kind = k;
            v.name = n;
            t.push_back(v);
        };
        add(FieldKind::Bool, "bool");
        add(FieldKind::Int, "int");
        add(FieldKind::Float, "float");
        add(FieldKind::String, "text");
        add(FieldKind::Vector2, "Vector2");
        add(FieldKind::Vector3, "Vector3");
        add(FieldKind::Vector4, "Vector4");
        add(FieldKind::Color, "Color");
        add(FieldKind::Quaternion, "Quaternion");
        add(FieldKind::PrefabRef, "prefab");
        add(FieldKind::Curve, "curve");
        return t;
    }();
    for (const auto& v : table) {
        if (v.kind == kind) return &v;
    }
    return nullptr;
}
}  // namespace registry_detail

namespace component_detail {
const TypeInfo* TypeFor(const std::type_info& t, const char* fallbackName) {
    return Registry::Get().Unregistered(t, fallbackName);
}
}  // namespace component_detail

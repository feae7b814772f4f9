/*
 * Looks up components and their fields by name through the type registry. A field that is missing
 * or of another kind gives an empty result, so callers must test what they get before using it.
 */
#include "app/sim/SceneFields.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeInfo.h"

namespace {

// The kind must match exactly, because Bool and Int cast the raw address to that type without a
// further check.
const FieldInfo* SceneFieldOfKind(Component& c, std::string_view field, FieldKind kind) {
    const FieldInfo* f = c.type().FindField(field);
    return f && f->type && f->type->kind == kind ? f : nullptr;
}

}  // namespace

Component* SceneFields::FindComponent(std::string_view typeName) {
    Component* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* go) {
        // The visit has no early end, so later objects are passed over once one matches.
        if (!found) found = go->GetComponentByTypeName(typeName);
    });
    return found;
}

std::optional<bool> SceneFields::Bool(Component& c, std::string_view field) {
    const FieldInfo* f = SceneFieldOfKind(c, field, FieldKind::Bool);
    if (!f) return std::nullopt;
    return *static_cast<bool*>(f->address(&c));
}

std::optional<int> SceneFields::Int(Component& c, std::string_view field) {
    const FieldInfo* f = SceneFieldOfKind(c, field, FieldKind::Int);
    if (!f) return std::nullopt;
    return *static_cast<int*>(f->address(&c));
}

GameObject* SceneFields::Object(Component& c, std::string_view field) {
    const FieldInfo* f = c.type().FindField(field);
    if (!f || !f->type || !f->type->referenced) return nullptr;
    // Only these two kinds hold a reference that can be followed to an object.
    if (f->type->kind != FieldKind::ObjectRef && f->type->kind != FieldKind::ComponentRef)
        return nullptr;
    return f->type->referenced(f->address(&c));
}

#pragma once
// A named node of the scene: one Transform plus its components.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockAllocator.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class Component;
class Transform;
class Scene;
struct TypeInfo;

namespace component_detail {
enum : uint32_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
// Which per-frame hooks a class overrides, so the frame loop only visits those.
template <class T>
constexpr uint32_t CallbackMask();
}  // namespace component_detail

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // New, active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent();
    // Adds a component of a registered type (content files, tools).
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // into a list the caller keeps
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a list the caller keeps, so a per-frame search need not allocate.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    using ComponentList =
        std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // The first active object with that name or tag in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "/Root/Child/Grandchild".
    std::string Path() const;
    // The object at such a path in the loaded scenes (active or not), or null.
    static GameObject* FindByPath(std::string_view path);

    GameObject* parent() const;
    size_t childCount() const;
    GameObject* child(size_t index) const;

    ~GameObject() override;

    // From the block pools, so objects made together sit together (BlockPool).
    static void* operator new(std::size_t size) { return BlockPool::AllocateSized(size); }
    static void operator delete(void* p, std::size_t size) { BlockPool::FreeSized(p, size); }

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string n);

    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t callbacks);
    template <class T, class F>
    void Walk(bool includeInactive, F&& f) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool building_ = false;  // made by the content loader, hooks held back until FinishBuild
    int ownerSlot_ = -1;
};

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace component_detail {
template <class T>
constexpr uint32_t CallbackMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kLateUpdate;
    return m;
}
const TypeInfo* TypeFor(const std::type_info& t, const char* fallbackName);
// The registry keeps one record per class for the program's life, and every attached component
// points at its own class's record.
template <class T>
const TypeInfo* TypeOf() {
    static const TypeInfo* const type = TypeFor(typeid(T), typeid(T).name());
    return type;
}
}  // namespace component_detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    return static_cast<T*>(Attach(std::make_unique<T>(), component_detail::TypeOf<T>(),
                                  component_detail::CallbackMask<T>()));
}

namespace component_detail {
// A final class is matched by its exact type: one pointer compare with the registry's record,
// neither the hierarchy walk of a dynamic_cast nor the name compare of a type_info.
template <class T>
T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return &c->type() == TypeOf<T>() ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace component_detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = component_detail::As<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_) {
        if (auto* t = component_detail::As<T>(c.get())) out.push_back(t);
    }
}

template <class T, class F>
void GameObject::Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!f(this)) return;
    for (size_t i = 0, n = childCount(); i < n; ++i)
        child(i)->template Walk<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk<T>(includeInactive, [&](const GameObject* go) {
        if (found) return false;
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    Walk<T>(includeInactive, [&](const GameObject* go) {
        for (const auto& c : go->components_) {
            if (auto* t = component_detail::As<T>(c.get())) out.push_back(t);
        }
        return true;
    });
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parent()) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

/*
 * Forwards creation, activation and attachment to the Engine singleton, and answers lookups by
 * walking the loaded scenes or the Transform tree. Both ways of adding a component meet in Attach,
 * which stamps the type record and callback mask on it. Parent and child queries go through
 * transform_, which must be set before they are called.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Engine.h"
#include "engine/scene/TypeInfo.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Get().CreateGameObject(std::move(name));
}

void GameObject::SetActive(bool active) {
    Engine::Get().SetActive(*this, active);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type,
                              uint32_t callbacks) {
    // Stamped before the hand-over, since the move below leaves c null.
    c->type_ = type;
    c->callbacks_ = callbacks;
    return Engine::Get().Attach(*this, std::move(c));
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return Attach(type.create(), &type, type.callbacks);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->type().IsA(typeName)) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view n) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* go) {
        // ForEachObject cannot stop early, so the null check keeps the first match while the walk
        // runs on.
        if (!found && go->name == n) found = go;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* go) {
        if (!found && go->tag == t) found = go;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    Engine::Get().ForEachObject([&](GameObject* go) {
        if (go->tag == t) out.push_back(go);
    });
    return out;
}

std::string GameObject::Path() const {
    std::string p;
    // Climbs from this object to its root, prepending each name: "/Child", then "/Root/Child".
    for (const Transform* t = transform_; t; t = t->parent())
        p = "/" + t->gameObject()->name + p;
    return p;
}

GameObject* GameObject::parent() const {
    return transform_->parentObject();
}
size_t GameObject::childCount() const {
    return transform_->children().size();
}
GameObject* GameObject::child(size_t index) const {
    // The index is not checked; it must be below childCount().
    return transform_->children()[index]->gameObject();
}

GameObject* GameObject::FindByPath(std::string_view path) {
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::string_view rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    // "/Root/Child/Leaf" splits into "Root" and "Child/Leaf"; "/Root" and "/Root/" leave this
    // empty, which selects the root itself.
    std::string_view below = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    for (const auto& scene : Engine::Get().scenes()) {
        if (!scene->isLoaded) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name != rootName) continue;
            if (below.empty()) return root;
            // Roots may share a name, so a miss under one goes on to the next.
            if (Transform* t = root->transform()->Find(below)) return t->gameObject();
        }
    }
    return nullptr;
}

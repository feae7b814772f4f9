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
    return transform_->children()[index]->gameObject();
}

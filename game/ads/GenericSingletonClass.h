#pragma once
// Base of a component that must exist once: it survives scene loads, a later copy destroys its
// own object, and Instance() finds or makes the one.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"

template <class T>
class GenericSingletonClass : public Component {
public:
    static inline T* instance = nullptr;

    static T* Instance() {
        if (!instance) instance = FindObjectOfType<T>();
        if (!instance) {
            GameObject* go = GameObject::Create(TypeName());
            go->AddComponent<T>();  // registers itself in Awake
            if (!instance) instance = go->GetComponent<T>();
        }
        return instance;
    }

    void Awake() override {
        DontDestroyOnLoad(gameObject());
        if (instance && instance != this) {
            duplicate_ = true;
            Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

protected:
    bool isDuplicate() const { return duplicate_; }

private:
    static std::string TypeName() {
        const TypeInfo* t = Registry::Get().Find(typeid(T));
        return t ? t->name : registry_detail::Demangle(typeid(T).name());
    }
    bool duplicate_ = false;
};

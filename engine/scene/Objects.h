#pragma once
// The object functions game code calls everywhere: destroy, keep across loads, find by type.

#include <vector>

#include "engine/scene/Engine.h"

// Deferred to the end of the frame (or the first frame end after delay seconds of game time).
inline void Destroy(Object* obj, float delay = 0.f) {
    Engine::Get().Destroy(obj, delay);
}
inline void DestroyImmediate(Object* obj) {
    Engine::Get().DestroyImmediate(obj);
}
inline void DontDestroyOnLoad(GameObject* obj) {
    Engine::Get().DontDestroyOnLoad(obj);
}

// First component of that type on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject* go) {
            if (!found) found = go->GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Get().ForEachObject(
        [&](GameObject* go) {
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        },
        includeInactive);
    return out;
}

#include "engine/scene/ContentLoader.h"

inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return ContentLoader::Instantiate(prefab, parent);
}
inline GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return ContentLoader::Instantiate(prefab, position, rotation, parent);
}
inline GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) {
    return original ? ContentLoader::Instantiate(*original, parent) : nullptr;
}
inline GameObject* Instantiate(GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return original ? ContentLoader::Instantiate(*original, position, rotation, parent) : nullptr;
}
// Copies the component's object and returns the copy's component of the same class.
template <class T>
T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy =
        ContentLoader::Instantiate(*original->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

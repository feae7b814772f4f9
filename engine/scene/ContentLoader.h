#pragma once
// Builds objects from content: scene files, prefabs and copies of live objects. Every fault
// in the data is reported with its file and JSON pointer, and a faulty build leaves nothing
// behind; hooks (Awake, OnEnable) run only once a build is complete and valid.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"

class GameObject;
class Scene;
class Transform;

class ContentLoader {
public:
    // Objects of content/scenes/<name>.json into scene. False with errors on any fault, and
    // then nothing was built. beforeHooks runs after a good build, before any Awake.
    static bool LoadScene(const std::string& name, Scene& scene, std::vector<std::string>& errors,
                          const std::function<void()>& beforeHooks = {});

    // A copy of the template under parent (local pose as in the template), or at a world pose.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // A copy of a live object with every registered field; references into the copied
    // subtree point at the copy's own objects.
    static GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);

    // Checks a scene or prefab file without running anything. Appends errors; true if none.
    static bool ValidateScene(const std::filesystem::path& file, std::vector<std::string>& errors);
    static bool ValidatePrefab(const std::string& name, std::vector<std::string>& errors);
};

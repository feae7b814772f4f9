#pragma once
// Runs the open world's creatures from their common parent: walks every wanderer, turns the
// labels toward the camera, and shows one navigation marker at a time over the next creature to
// hunt. Which marker is next is stored, so the hunt carries on after a reload.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class NavigationMarker;
class SphereCollider;

namespace InteractSyetem {

class AiMovement;
class CanvasLook;
class LookAtCamera;

class LookAtManager : public Component {
public:
    static constexpr const char* kCurrentHudIndexKey = "CurrentHudIndex";

    std::vector<Ref<LookAtCamera>> filler;
    std::vector<Ref<CanvasLook>> canvas;
    std::vector<Ref<NavigationMarker>> hud;  // in hierarchy order
    std::vector<Ref<AiMovement>> aiMovements;
    int currentHudIndex = 0;
    std::vector<Ref<SphereCollider>> sphereColliders;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ObjectTurnedOff();
    // Sets the radius of every sphere collider among the player's open-world characters.
    void GetColliders(const Vector3& size);

    // The manager among obj's ancestors (obj included), or null.
    static LookAtManager* Above(GameObject* obj);

    static void Describe(TypeBuilder<LookAtManager>& t);

private:
    void ShowMarker(int index, bool show);
};

}  // namespace InteractSyetem

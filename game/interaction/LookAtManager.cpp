/*
 * Drives the children of one open-world group from a single place. Awake gathers labels, canvases,
 * markers and wanderers; Start shows the marker at the saved index; Update turns the labels to the
 * camera and walks the creatures. ObjectTurnedOff moves the marker on by one and saves the index,
 * so the next Start resumes there.
 */
#include "game/interaction/LookAtManager.h"

#include "engine/camera/Camera.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/NavigationMarker.h"
#include "game/interaction/AiMovement.h"
#include "game/interaction/CanvasLook.h"
#include "game/interaction/LevelFeedback.h"
#include "game/interaction/LookAtCamera.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

namespace {
// Wraps the found pointers in Refs, which lets the loops below test each entry before using it.
template <class T>
std::vector<Ref<T>> LookAtRefs(const std::vector<T*>& found) {
    return std::vector<Ref<T>>(found.begin(), found.end());
}
}  // namespace

void LookAtManager::Awake() {
    filler = LookAtRefs(GetComponentsInChildren<LookAtCamera>(true));
    canvas = LookAtRefs(GetComponentsInChildren<CanvasLook>(true));
    hud = LookAtRefs(GetComponentsInChildren<NavigationMarker>(true));
    aiMovements = LookAtRefs(GetComponentsInChildren<AiMovement>(true));
}

void LookAtManager::Start() {
    for (const Ref<NavigationMarker>& m : hud) {
        if (m) m->Hide();
    }
    // Without a saved value the index keeps what the field already holds, which the scene can set
    // through Describe.
    if (PlayerPrefs::HasKey(kCurrentHudIndexKey)) {
        currentHudIndex = PlayerPrefs::GetInt(kCurrentHudIndexKey, 0);
    }
    ShowMarker(currentHudIndex, true);
}

void LookAtManager::ShowMarker(int index, bool show) {
    // Running past the end is an ordinary case: with 3 markers, the third ObjectTurnedOff makes
    // the index 3 and nothing is shown.
    if (index < 0 || index >= static_cast<int>(hud.size())) return;
    NavigationMarker* m = hud[static_cast<size_t>(index)].get();
    if (!m) return;
    if (show) {
        m->Show();
    } else {
        m->Hide();
    }
}

void LookAtManager::Update() {
    // Only the facing depends on a camera; the walking below goes on without one.
    if (Camera* cam = Camera::main()) {
        Transform* eye = cam->transform();
        auto face = [eye](Component* c) {
            if (c && c->gameObject()->activeInHierarchy()) c->transform()->LookAt(*eye);
        };
        for (const Ref<LookAtCamera>& f : filler)
            face(f.get());
        for (const Ref<CanvasLook>& c : canvas)
            face(c.get());
    }
    const float dt = Time::deltaTime;
    for (const Ref<AiMovement>& w : aiMovements) {
        AiMovement* a = w.get();
        if (a && a->gameStarted && a->canMove && a->enabled() &&
            a->gameObject()->activeInHierarchy()) {
            a->Walk(dt);
        }
    }
}

void LookAtManager::ObjectTurnedOff() {
    // Hide before the index moves, otherwise the old marker would stay on beside the new one.
    ShowMarker(currentHudIndex, false);
    currentHudIndex += 1;
    PlayerPrefs::SetInt(kCurrentHudIndexKey, currentHudIndex);
    ShowMarker(currentHudIndex, true);
}

void LookAtManager::GetColliders(const Vector3& size) {
    // Cleared before the group is looked up, so the list ends empty when there is no player or
    // group.
    sphereColliders.clear();
    CharacterController3::CharacterController* c = LevelFeedback::Player();
    GameObject* group = c ? c->openWorldCharacters.get() : nullptr;
    if (!group) return;
    for (SphereCollider* s : group->GetComponentsInChildren<SphereCollider>(true)) {
        // A sphere has one radius, so only x counts and the other two components are ignored.
        s->radius = size.x;
        sphereColliders.emplace_back(s);
    }
}

LookAtManager* LookAtManager::Above(GameObject* obj) {
    return obj ? obj->GetComponentInParent<LookAtManager>(true) : nullptr;
}

void LookAtManager::Describe(TypeBuilder<LookAtManager>& t) {
    t.Field("filler", &LookAtManager::filler)
        .Field("canvas", &LookAtManager::canvas)
        .Field("hud", &LookAtManager::hud)
        .Field("aiMovements", &LookAtManager::aiMovements)
        .Field("currentHudIndex", &LookAtManager::currentHudIndex)
        .Field("sphereColliders", &LookAtManager::sphereColliders)
        .Method("ObjectTurnedOff", &LookAtManager::ObjectTurnedOff);
}

}  // namespace InteractSyetem

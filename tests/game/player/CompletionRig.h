/*
 * Assembles a player scene in a single call and returns pointers into it. The free-standing
 * objects, namely bar, ring and camera, are made first, and the controller's fields are then
 * filled from inside the callback of the underlying player rig. The struct owns nothing, so
 * copying it copies only the handles.
 */
#pragma once
// The player rig with what the eating bar and the revive need: a bar image, one form per stage
// (1 to 4) with a few body segments each, a track camera and a revive ring, plus the body's
// collider. Shared by the player's and the level items' tests.

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/flow/UIManager.h"
#include "tests/game/player/PlayerRig.h"

struct CompletionRig {
    static constexpr int kStages = 4;

    PlayerRig rig;
    Image* bar = nullptr;
    Image* ring = nullptr;
    VirtualCamera* camera = nullptr;
    CapsuleCollider* body = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<GameObject*> forms;  // index = stage - 1

    CharacterController3::CharacterController& c() const { return *rig.controller; }
    // Stages count from 1, so form(1) is forms[0]. There is no range check: callers must stay
    // within 1 to kStages.
    GameObject* form(int stage) const { return forms[static_cast<size_t>(stage - 1)]; }

    // The stage may lie outside the forms built here, as with 0 or 35 in the bar tests; no form's
    // level matches it then.
    static CompletionRig Build(int stage, bool kinematic = true) {
        CompletionRig r;
        r.bar = GameObject::Create("Bar")->AddComponent<Image>();
        GameObject::Create("UI")->AddComponent<UIManager>()->progressionBar = r.bar;
        GameObject* holder = GameObject::Create("ReviveRing");
        // Hidden from the start, so that a revive showing the ring is a visible change.
        holder->SetActive(false);
        r.ring = PlayerRig::Child(holder, "Ring")->AddComponent<Image>();
        r.camera = GameObject::Create("TrackCamera")->AddComponent<VirtualCamera>();
        // The callback must work through p, because r.rig is assigned only after PlayerRig::Build
        // returns.
        r.rig = PlayerRig::Build([&](PlayerRig& p) {
            CharacterController3::CharacterController* cc = p.controller;
            cc->isTesting = true;
            cc->testLevelCount = stage;
            cc->virtualCamera = r.camera;
            cc->reviveFiller = r.ring;
            GameObject* player = cc->gameObject();
            r.rb = player->AddComponent<Rigidbody>();
            r.rb->isKinematic = kinematic;
            r.rb->useGravity = false;
            cc->m_Rigidbody = r.rb;
            r.body = player->AddComponent<CapsuleCollider>();
            // The list is indexed by stage, so four stages need five entries and entry 0 stays
            // empty.
            cc->snakeBoneData.resize(kStages + 1);
            for (int s = 1; s <= kStages; ++s) {
                GameObject* f = PlayerRig::Child(p.model, ("Form" + std::to_string(s)).c_str());
                r.forms.push_back(f);
                CharacterController3::CharacterController::InsectsData data;
                data.insect = Ref<GameObject>(f);
                data.level = s;
                cc->insects.push_back(data);
                for (int k = 0; k < 3; ++k) {
                    GameObject* seg = PlayerRig::Child(f, ("Segment" + std::to_string(k)).c_str());
                    cc->snakeBoneData[static_cast<size_t>(s)]._snakeBones.emplace_back(seg);
                }
            }
        });
        return r;
    }
};

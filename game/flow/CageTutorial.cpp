/*
 * Stops the insect when a Player collider enters the trigger, then lets touch drive it.
 * OnTriggerEnter remembers the insect, opens the panel for the level and sets iscage, which is
 * what makes Update work. From then on Update turns the first touch into a speed and keeps the
 * circle over cageTarget. Each speed change goes through SetSpeeds, which keeps UpgardeManager and
 * the spline follower on the same value.
 */
#include "game/flow/CageTutorial.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

// CloseCageTutorial calls this too, so the panel it hides is the one opened here as long as
// levelNo has not changed in between.
GameObject* CageTutorial::LessonPanel(const UIManager& ui) {
    switch (ui.levelNo) {
        case 2:
            return ui.boosterTutorialPanel.get();
        case 1:
            return ui.hurdleTutorialPanel.get();
        default:
            return ui.cageTutorialPanel.get();
    }
}

// The cases must match those of LessonPanel, or the circle that moves would belong to a different
// lesson from the panel on show.
GameObject* CageTutorial::LessonCircle(const UIManager& ui) {
    switch (ui.levelNo) {
        case 2:
            return ui.boosterCircle.get();
        case 1:
            return ui.hurdleCircle.get();
        default:
            return ui.cageCircle.get();
    }
}

void CageTutorial::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* insect = other.GetComponentInParent<CharacterController3::CharacterController>();
    // The collider's own parents are tried first; the shared reference covers a Player collider
    // that does not sit under the controller.
    if (!insect) {
        ReferenceManager* refs = ReferenceManager::instance.get();
        insect = refs ? refs->characterController.get() : nullptr;
    }
    // Has to be set before SetSpeeds, which reaches the follower through insect_. If it is null,
    // the lesson still opens and only the manager's speed changes.
    insect_ = insect;
    SetSpeeds(0.f);
    if (UIManager* ui = UIManager::instance.get()) {
        if (GameObject* panel = LessonPanel(*ui)) panel->SetActive(true);
    }
    if (obj) obj->SetActive(true);
    iscage = true;
}

void CageTutorial::Update() {
    if (!iscage) return;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        // Only the start and end of a touch change the speed; in the phases between them the last
        // value stands. Further fingers are ignored, since only touch 0 is read.
        if (touch.phase == TouchPhase::Began) {
            SetSpeeds(kHoldSpeed);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // A finger the system took away is no longer holding either.
            SetSpeeds(0.f);
        }
    }
    // Runs every frame of the lesson, touched or not, because the target's screen position shifts
    // as the camera moves.
    UIManager* ui = UIManager::instance.get();
    GameObject* circle = ui ? LessonCircle(*ui) : nullptr;
    Camera* camera = Camera::main();
    if (circle && camera && cageTarget) {
        // Under a screen-space canvas world space is screen pixels.
        Vector3 screen = camera->WorldToScreenPoint(cageTarget->position());
        circle->transform()->SetPosition(Vector3(screen.x, screen.y, 0.f));
    }
}

// Writes the manager's speed in memory and leaves the stored speed keys alone.
void CageTutorial::SetSpeeds(float value) {
    if (UpgardeManager* upgrades = UpgardeManager::instace.get()) upgrades->speed = value;
    CharacterController3::CharacterController* insect = insect_.get();
    if (insect && insect->pathFollower) insect->pathFollower->SetSpeed(value);
}

void CageTutorial::Describe(TypeBuilder<CageTutorial>& t) {
    t.Field("cageTarget", &CageTutorial::cageTarget)
        .Field("obj", &CageTutorial::obj)
        .Field("iscage", &CageTutorial::iscage);
}

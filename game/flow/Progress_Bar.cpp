/*
 * Fills an image by the share of the starting straight-line distance to the end marker that the
 * player has covered. Start finds both objects, writes the two level labels and measures the full
 * distance, which Update then compares with the present one. EndReached empties the bar and
 * disables the component. The two lookup helpers prefer ReferenceManager and search the scene when
 * it has no entry.
 */
#include "game/flow/Progress_Bar.h"

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterController.h"

namespace {
LevelManager* FindLevelManager() {
    if (ReferenceManager::instance && ReferenceManager::instance->levelManager) {
        return ReferenceManager::instance->levelManager.get();
    }
    return FindObjectOfType<LevelManager>();
}

CharacterController3::CharacterController* FindPlayer() {
    if (ReferenceManager::instance && ReferenceManager::instance->characterController) {
        return ReferenceManager::instance->characterController.get();
    }
    return FindObjectOfType<CharacterController3::CharacterController>();
}
}  // namespace

void Progress_Bar::Awake() {
    Instance = this;
}

void Progress_Bar::EndReached() {
    if (uiFillImage) uiFillImage->SetFillAmount(0.f);
    SetEnabled(false);
}

void Progress_Bar::Start() {
    endPoint = GameObject::FindWithTag(kEndPointTag);
    if (LevelManager* lm = FindLevelManager()) {
        // levelNo counts from 0, so index 4 is labelled 5, with 6 as the level after it.
        if (uiStartText) uiStartText->text = std::to_string(lm->levelNo + 1);
        if (uiEndText) uiEndText->text = std::to_string(lm->levelNo + 2);
    }
    player_ = FindPlayer();
    if (player_ && endPoint) {
        totalDistance =
            Vector3::Distance(player_->transform()->position(), endPoint->transform()->position());
    }
}

void Progress_Bar::Update() {
    if (!player_ || !endPoint || !uiFillImage) return;
    // A level whose marker sits on the start line has nothing to fill.
    if (totalDistance <= 0.f) return;
    float current =
        Vector3::Distance(player_->transform()->position(), endPoint->transform()->position());
    // With a full distance of 200 and 50 left, the fill is 150 / 200 = 0.75.
    uiFillImage->SetFillAmount((totalDistance - current) / totalDistance);
}

void Progress_Bar::OnDestroy() {
    // Another bar may have set Instance in its own Awake before this one is destroyed; the check
    // keeps that newer reference.
    if (Instance.get() == this) Instance = {};
}

void Progress_Bar::Describe(TypeBuilder<Progress_Bar>& t) {
    t.Field("endPoint", &Progress_Bar::endPoint)
        .Field("uiFillImage", &Progress_Bar::uiFillImage)
        .Field("uiStartText", &Progress_Bar::uiStartText)
        .Field("uiEndText", &Progress_Bar::uiEndText)
        .Field("totalDistance", &Progress_Bar::totalDistance);
}

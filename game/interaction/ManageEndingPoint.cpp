/*
 * Reacts to a "Player" collider by switching on the end point held by the level manager, then
 * moving it to the attach target of the loaded layout. Without an end point nothing happens;
 * without a placer or target it appears where it already stands.
 */
#include "game/interaction/ManageEndingPoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelObjectsPlacer.h"
#include "game/flow/ReferenceManager.h"

void ManageEndingPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    ReferenceManager* refs = ReferenceManager::instance.get();
    LevelManager* levels = refs ? refs->levelManager.get() : nullptr;
    GameObject* endPoint = levels ? levels->endPoint.get() : nullptr;
    if (!endPoint) return;
    endPoint->SetActive(true);
    GameObject* layout = levels->loadlevel.get();
    auto* placer = layout ? layout->GetComponent<LevelObjectsPlacer>() : nullptr;
    if (placer && placer->endPointAttachedTarget) {
        endPoint->transform()->SetPosition(placer->endPointAttachedTarget->position());
    }
}

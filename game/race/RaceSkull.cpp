/*
 * Turns the first touch by the player's runner into a pickup: the skull disappears, the coin
 * starts from where it stood, and vibration and sound follow. The coin and sound managers are both
 * optional, and a missing one skips just its own part.
 */
#include "game/race/RaceSkull.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/race/RacePlayer.h"

void RaceSkull::OnTriggerEnter(Collider& other) {
    if (!RacePlayer::IsPlayerRunner(other)) return;
    const Vector3 where = transform()->position();
    gameObject()->SetActive(false);
    if (CoinsManager* coins = CoinsManager::Instance.get()) {
        // The manager's own camera is preferred for converting the world position to the canvas;
        // the main camera is the fallback.
        const Camera* cam = coins->mainCam ? coins->mainCam.get() : Camera::main();
        coins->AddCoins(CoinsManager::WordPointToCanvasPoint(cam, coins->canvasRect.get(), where),
                        1);
        coins->AddCoins(1);
    }
    Vibration::VibrateNope();
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(sound->skullcollection, 1.f);
}

void RaceSkull::Describe(TypeBuilder<RaceSkull>&) {}

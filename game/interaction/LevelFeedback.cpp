/*
 * Looks up the player, the sound manager and the haptics at the moment of each call and keeps
 * nothing between calls, so level items need no references of their own.
 */
#include "game/interaction/LevelFeedback.h"

#include "engine/scene/Objects.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

CharacterController* LevelFeedback::Player() {
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (CharacterController* c = refs->characterController.get()) return c;
    }
    // Reached when the registry is absent or its reference is empty. The result is not stored, so
    // each such call searches the scene again.
    return FindObjectOfType<CharacterController>();
}

void LevelFeedback::PlaySound(Clip clip, float volume) {
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) return;
    // Stays null for a value without a case, and then nothing plays; a new Clip therefore needs
    // its own case below.
    const std::string* name = nullptr;
    switch (clip) {
        case Clip::eatInsect:
            name = &sound->eatInsect;
            break;
        case Clip::hitBiggerInsect:
            name = &sound->hitBiggerInsect;
            break;
        case Clip::areaWinSound:
            name = &sound->areaWinSound;
            break;
        case Clip::bombHitClip:
            name = &sound->bombHitClip;
            break;
    }
    if (name) sound->PlayOneShot(*name, volume);
}

void LevelFeedback::VibrateNope() {
    Vibration::VibrateNope();
}

void LevelFeedback::VibratePeek() {
    Vibration::VibratePeek();
}

}  // namespace InteractSyetem

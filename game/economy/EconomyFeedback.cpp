/*
 * Forwards to the game flow's services; the sound needs a live SoundManager, while the pulse is
 * requested either way.
 */
#include "game/economy/EconomyFeedback.h"

#include "game/flow/PlayerPrefManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"

std::string EconomyFeedback::SceneName() {
    return PlayerPrefManager::GetSceneName();
}

void EconomyFeedback::UpgradeFeedback() {
    Vibration::VibrateNope();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->upGrade, 1.f);
}

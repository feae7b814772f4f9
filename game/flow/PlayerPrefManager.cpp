/*
 * Reads and writes integers in PlayerPrefs and caches nothing, so each getter asks the store again
 * and gives 0 for a key that was not written. The level counter works differently from the rest:
 * the caller passes its key, and its setter takes no value but adds one to the stored count.
 */
#include "game/flow/PlayerPrefManager.h"

#include <cstdint>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

std::string PlayerPrefManager::GetSceneName() {
    return SceneManager::GetActiveScene().name;
}

// The scene name is the whole key, so a renamed scene starts again from 0.
int PlayerPrefManager::GetLevelNumber(const std::string& sceneName) {
    return PlayerPrefs::GetInt(sceneName, 0);
}

void PlayerPrefManager::SetLevelNumber(const std::string& sceneName) {
    int n = GetLevelNumber(sceneName);
    // A counter at the int limit stays there rather than wrapping to a negative level.
    if (n < INT32_MAX) ++n;
    PlayerPrefs::SetInt(sceneName, n);
}

int PlayerPrefManager::MergeInsect() {
    return PlayerPrefs::GetInt(kMergeLevelKey, 0);
}
void PlayerPrefManager::SetMergeInsect(int value) {
    PlayerPrefs::SetInt(kMergeLevelKey, value);
}

int PlayerPrefManager::OpenWorldInsectSpawnPosition() {
    return PlayerPrefs::GetInt(kOpenWorldInsectSpawnPosKey, 0);
}
void PlayerPrefManager::SetOpenWorldInsectSpawnPosition(int value) {
    PlayerPrefs::SetInt(kOpenWorldInsectSpawnPosKey, value);
}

int PlayerPrefManager::FoodCapacity() {
    return PlayerPrefs::GetInt(kFoodCapacityKey, 0);
}
void PlayerPrefManager::SetFoodCapacity(int value) {
    PlayerPrefs::SetInt(kFoodCapacityKey, value);
}

int PlayerPrefManager::Coins() {
    return PlayerPrefs::GetInt(kCoinKey, 0);
}
void PlayerPrefManager::SetCoins(int value) {
    PlayerPrefs::SetInt(kCoinKey, value);
}

#pragma once
// Stored-key accessors shared by the game scene. Per-scene keys are a fixed prefix followed by
// GetSceneName(); the level counter of a scene is stored under the bare scene name.

#include <string>

class PlayerPrefManager {
public:
    static constexpr const char* kMergeLevelKey = "MergeLevel";
    static constexpr const char* kOpenWorldInsectSpawnPosKey = "OpenWorldInsectSpawnPos";
    static constexpr const char* kFoodCapacityKey = "FoodCapacity";
    static constexpr const char* kCoinKey = "Coin";

    // The active scene's name ("InsectScene").
    static std::string GetSceneName();
    // Levels completed in that scene: also the index of the level to build next.
    static int GetLevelNumber(const std::string& sceneName);
    // One more level completed in that scene.
    static void SetLevelNumber(const std::string& sceneName);

    static int MergeInsect();
    static void SetMergeInsect(int value);
    static int OpenWorldInsectSpawnPosition();
    static void SetOpenWorldInsectSpawnPosition(int value);
    static int FoodCapacity();
    static void SetFoodCapacity(int value);
    static int Coins();
    static void SetCoins(int value);
};

#pragma once
// The planet bar of the level-complete screen. Each completed level moves it one step along
// percentValue / decreaseValues in a one-second glide; the last step finishes the planet,
// announces the lizard boss (OnCompleteProgression) and starts the next planet at step 0.
// Past the end of the planet list the last planet keeps showing while "Planet1" keeps counting.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;

class Levelprogression : public Component {
public:
    static constexpr const char* kPlanetKey = "Planet1";
    static constexpr const char* kTorchKey = "torchProgress";
    static constexpr float kStartDelay = 0.1f;  // before the glide
    static constexpr float kGlideTime = 1.f;

    static inline Event<> OnCompleteProgression;

    std::vector<int> percentValue;      // shown at each step; the last is the planet's end
    std::vector<float> decreaseValues;  // the fill at each step, one longer than the last used
    Ref<Text> percentText;
    Ref<Image> progressionImg;
    Ref<GameObject> planetPopUp;
    std::vector<Ref<GameObject>> plantes;       // one per planet
    std::vector<Ref<GameObject>> UnlockLizard;  // the matching lizard pictures
    // Kept for the layout; nothing reads them.
    int currentPlanet = 0;
    Ref<GameObject> unlockInsectSprite;
    float decSecondLvl = 0.f;
    float PerSecondLvl = 0.f;
    Ref<GameObject> board;

    static int Planet();
    static void SetPlanet(int value);
    static int torchProgress();
    static void SetTorchProgress(int value);
    static void SaveData();       // one more step
    static void ResetData();      // back to step 0
    static void SceneShifting();  // next planet, step 0

    void Awake() override;
    void OnDestroy() override;

    // After a level completes: shows the panel and glides to the next step.
    void UpdateProgressionBar();

    static void Describe(TypeBuilder<Levelprogression>& t);

private:
    void ShowPlanet();
    void ShowStep(int step);
    void ShowFraction(int step, float c);
    GameObject* CurrentPlanetObject() const;
    Routine StepRoutine();
};

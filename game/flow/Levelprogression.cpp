/*
 * Drives a progress bar from two counters kept in PlayerPrefs, a step and a planet. Awake shows
 * the stored planet and step. UpdateProgressionBar opens the panel and starts a coroutine that
 * glides the bar towards the next step and stores that step only after the glide. When the stored
 * step equals the last index of percentValue, the coroutine raises the completion event, restarts
 * the planet's tween and moves the counters on to the next planet.
 */
#include "game/flow/Levelprogression.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/SoundManager.h"

namespace {
// Tables are editor data: a step past either end reads the nearest entry, an empty table 0.
template <class T>
T At(const std::vector<T>& table, int i) {
    if (table.empty()) return T{};
    // With three entries, step -1 reads entry 0 and step 5 reads entry 2.
    return table[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(table.size()) - 1))];
}

void SetActiveIf(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

int Levelprogression::Planet() {
    return PlayerPrefs::GetInt(kPlanetKey, 0);
}
void Levelprogression::SetPlanet(int value) {
    PlayerPrefs::SetInt(kPlanetKey, value);
}
int Levelprogression::torchProgress() {
    return PlayerPrefs::GetInt(kTorchKey, 0);
}
void Levelprogression::SetTorchProgress(int value) {
    PlayerPrefs::SetInt(kTorchKey, value);
}
void Levelprogression::SaveData() {
    SetTorchProgress(torchProgress() + 1);
}
void Levelprogression::ResetData() {
    SetTorchProgress(0);
}
void Levelprogression::SceneShifting() {
    SetPlanet(Planet() + 1);
    SetTorchProgress(0);
}

void Levelprogression::Awake() {
    ShowPlanet();
    ShowStep(torchProgress());
}

// The event is static and outlives this component, so its listeners are dropped here, whoever
// bound them.
void Levelprogression::OnDestroy() {
    OnCompleteProgression.Clear();
}

// Hides everything first, so pictures left active in the scene do not show beside the chosen one.
// The two lists may differ in length: with 5 planets and 3 lizards, planet 4 shows lizard 2.
void Levelprogression::ShowPlanet() {
    for (const Ref<GameObject>& p : plantes)
        SetActiveIf(p, false);
    for (const Ref<GameObject>& p : UnlockLizard)
        SetActiveIf(p, false);
    if (plantes.empty()) return;
    int planet = std::clamp(Planet(), 0, static_cast<int>(plantes.size()) - 1);
    SetActiveIf(plantes[static_cast<size_t>(planet)], true);
    if (!UnlockLizard.empty()) {
        int lizard = std::min(planet, static_cast<int>(UnlockLizard.size()) - 1);
        SetActiveIf(UnlockLizard[static_cast<size_t>(lizard)], true);
    }
}

GameObject* Levelprogression::CurrentPlanetObject() const {
    if (plantes.empty()) return nullptr;
    int planet = std::clamp(Planet(), 0, static_cast<int>(plantes.size()) - 1);
    return plantes[static_cast<size_t>(planet)].get();
}

void Levelprogression::ShowStep(int step) {
    if (progressionImg) progressionImg->SetFillAmount(At(decreaseValues, step));
    if (percentText) percentText->text = std::to_string(At(percentValue, step)) + "%";
}

// Blends linearly from step s to s + 1 as c goes from 0 to 1. The percentage is rounded down, so
// from 20 to 40 a c of 0.49 gives 29.8 and shows 29%. At the end of a table both reads give the
// same entry and the value stands still.
void Levelprogression::ShowFraction(int s, float c) {
    float d0 = At(decreaseValues, s);
    float d1 = At(decreaseValues, s + 1);
    auto p0 = static_cast<float>(At(percentValue, s));
    auto p1 = static_cast<float>(At(percentValue, s + 1));
    if (progressionImg) progressionImg->SetFillAmount(d0 + c * (d1 - d0));
    if (percentText) {
        percentText->text = std::to_string(static_cast<int>(std::floor(p0 + c * (p1 - p0)))) + "%";
    }
}

void Levelprogression::UpdateProgressionBar() {
    SetActiveIf(planetPopUp, true);
    ShowStep(torchProgress());
    StartCoroutine(StepRoutine());
}

Routine Levelprogression::StepRoutine() {
    co_await WaitForSeconds{kStartDelay};
    if (SoundManager::Instance)
        SoundManager::Instance->PlayOneShot(SoundManager::Instance->shoot, 0.1f);
    float t = 0.f;
    // Read once, before SaveData raises the stored step, so the whole glide runs between the same
    // two entries.
    const int s = torchProgress();
    while (t <= kGlideTime) {
        t += Time::deltaTime;
        // Elapsed seconds serve directly as the fraction, which works because kGlideTime is 1. The
        // loop ends only after a pass with t above 1, and the clamp makes that pass land exactly
        // on the next step.
        ShowFraction(s, std::clamp(t, 0.f, 1.f));
        co_await NextFrame{};
    }
    SaveData();
    // With 6 percentages the indices run from 0 to 5, so the fifth completion stores 5 and
    // finishes the planet.
    if (torchProgress() == static_cast<int>(percentValue.size()) - 1) {
        if (percentText) percentText->gameObject()->SetActive(false);
        OnCompleteProgression.Invoke();
        // Must come before SceneShifting: the object is looked up through the stored planet
        // number, which that call raises.
        if (GameObject* planet = CurrentPlanetObject()) TweenAnimation::RestartById(planet, "Pop");
        SceneShifting();
    }
}

void Levelprogression::Describe(TypeBuilder<Levelprogression>& t) {
    t.Field("percentValue", &Levelprogression::percentValue)
        .Field("decreaseValues", &Levelprogression::decreaseValues)
        .Field("percentText", &Levelprogression::percentText)
        .Field("progressionImg", &Levelprogression::progressionImg)
        .Field("planetPopUp", &Levelprogression::planetPopUp)
        .Field("plantes", &Levelprogression::plantes)
        .Field("UnlockLizard", &Levelprogression::UnlockLizard)
        .Field("currentPlanet", &Levelprogression::currentPlanet)
        .Field("unlockInsectSprite", &Levelprogression::unlockInsectSprite)
        .Field("decSecondLvl", &Levelprogression::decSecondLvl)
        .Field("PerSecondLvl", &Levelprogression::PerSecondLvl)
        .Field("board", &Levelprogression::board)
        .Method("UpdateProgressionBar", &Levelprogression::UpdateProgressionBar);
}

/*
 * Splits a scene load in two: Run, a routine, fills the bar and loads the scene held back, and
 * SwitchWhenDone, polled each frame, releases it. The done flag passes control from one to the
 * other.
 */
#include "game/startup/SplashSequence.h"

#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace SplashSequence {

Routine Run(Slots s) {
    float t = 0.f;
    while (t < *s.minTime) {
        t += Time::deltaTime;
        Image* bar = s.bar->get();
        // This checks the previous fill, so the last rise can pass 0.85: with a 2 s minimum and
        // 0.15 s frames it goes from 0.825 to 0.9 and stops.
        if (bar && bar->fillAmount() < kHoldFill) {
            bar->SetFillAmount(*s.minTime > 0.f ? t / *s.minTime : 1.f);
        }
        co_await NextFrame{};
    }
    *s.operation = SceneManager::LoadSceneAsync(*s.sceneToLoad);
    (*s.operation)->allowSceneActivation = false;
    // A held-back load reports 0.9 once it is ready.
    while ((*s.operation)->progress < 0.9f)
        co_await NextFrame{};
    if (Image* bar = s.bar->get()) bar->SetFillAmount(1.f);
    co_await WaitForSeconds{kFullPause};
    *s.doneLoading = true;
}

void SwitchWhenDone(Slots s, int sceneToUnload) {
    // Clearing the flag makes the switch happen once despite the polling.
    if (!*s.doneLoading) return;
    *s.doneLoading = false;
    if (*s.operation) (*s.operation)->allowSceneActivation = true;
    // A single-mode load has usually replaced that scene already; asking again only warns.
    const std::string* name = BuildList::NameAt(sceneToUnload);
    if (name && SceneManager::GetSceneByName(*name)) SceneManager::UnloadSceneAsync(sceneToUnload);
}

}  // namespace SplashSequence

/*
 * Drives the shared splash sequence with this screen's fields and publishes the screen through
 * Instance while it exists. Start launches the routine that loads the target scene, and Update
 * waits for DoneLoading before letting it in.
 */
#include "game/startup/SplashScreen.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/SplashSequence.h"

namespace {
SplashSequence::Slots SlotsOf(SplashScreen& s) {
    // The routine keeps these pointers across frames and reads the minimum time and scene number
    // through them, not from copies.
    return {&s.Loading, &s.minTimeToComplete, &s.sceneToLoad, &s.operation, &s.DoneLoading};
}
}  // namespace

void SplashScreen::Awake() {
    Instance = this;
}

void SplashScreen::Start() {
    if (Image* bar = Loading.get()) bar->SetFillAmount(0.f);
    StartCoroutine(SplashSequence::Run(SlotsOf(*this)));
}

void SplashScreen::Update() {
    // Called every frame, but does nothing until the routine has set DoneLoading.
    SplashSequence::SwitchWhenDone(SlotsOf(*this), sceneTounLoad);
}

void SplashScreen::OnDestroy() {
    // Only the current holder clears Instance, so a newer screen stays published.
    if (Instance.get() == this) Instance = {};
}

int SplashScreen::CutSceneCount() {
    return PlayerPrefs::GetInt("CutScene", 0);
}

void SplashScreen::SetCutSceneCount(int value) {
    PlayerPrefs::SetInt("CutScene", value);
}

void SplashScreen::Describe(TypeBuilder<SplashScreen>& t) {
    t.Field("sceneToLoad", &SplashScreen::sceneToLoad)
        .Field("sceneTounLoad", &SplashScreen::sceneTounLoad)
        .Field("Loading", &SplashScreen::Loading)
        .Field("text", &SplashScreen::text)
        .Field("minTimeToComplete", &SplashScreen::minTimeToComplete);
}

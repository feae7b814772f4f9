/*
 * Runs the shared splash sequence on this screen's own fields: Start launches it, and Update makes
 * the switch once DoneLoading is set. Unlike the other two splash screens, it publishes no static
 * instance.
 */
#include "game/startup/InsectSplashScreen.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/SplashSequence.h"

namespace {
SplashSequence::Slots InsectSlotsOf(InsectSplashScreen& s) {
    // The order must follow SplashSequence::Slots: bar, minimum time, scene, operation, done flag.
    return {&s.Loading, &s.minTimeToComplete, &s.sceneToLoad, &s.operation, &s.DoneLoading};
}
}  // namespace

void InsectSplashScreen::Start() {
    if (Image* bar = Loading.get()) bar->SetFillAmount(0.f);
    StartCoroutine(SplashSequence::Run(InsectSlotsOf(*this)));
}

void InsectSplashScreen::Update() {
    SplashSequence::SwitchWhenDone(InsectSlotsOf(*this), sceneTounLoad);
}

int InsectSplashScreen::CutSceneCount() {
    // Uses the same key as SplashScreen::CutSceneCount, so both read one stored number; it is 0
    // until something is stored.
    return PlayerPrefs::GetInt("CutScene", 0);
}

void InsectSplashScreen::SetCutSceneCount(int value) {
    PlayerPrefs::SetInt("CutScene", value);
}

void InsectSplashScreen::Describe(TypeBuilder<InsectSplashScreen>& t) {
    t.Field("sceneToLoad", &InsectSplashScreen::sceneToLoad)
        .Field("sceneTounLoad", &InsectSplashScreen::sceneTounLoad)
        .Field("Loading", &InsectSplashScreen::Loading)
        .Field("text", &InsectSplashScreen::text)
        .Field("minTimeToComplete", &InsectSplashScreen::minTimeToComplete);
}

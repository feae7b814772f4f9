/*
 * Connects this screen's fields to the shared splash sequence: Start empties the bar and launches
 * the loading routine, and Update polls for its end. The two meet in operation and DoneLoading.
 */
#include "game/startup/HomeSplashScreen.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/SplashSequence.h"

namespace {
SplashSequence::Slots HomeSlotsOf(HomeSplashScreen& s) {
    // Addresses, not copies: the routine writes straight into this component, so the component has
    // to outlive it.
    return {&s.Loading1, &s.minTimeToComplete, &s.sceneToLoad1, &s.operation, &s.DoneLoading1};
}
}  // namespace

void HomeSplashScreen::Awake() {
    Instance = this;
}

void HomeSplashScreen::Start() {
    if (Image* bar = Loading1.get()) bar->SetFillAmount(0.f);
    StartCoroutine(SplashSequence::Run(HomeSlotsOf(*this)));
}

void HomeSplashScreen::Update() {
    SplashSequence::SwitchWhenDone(HomeSlotsOf(*this), sceneTounLoad1);
}

void HomeSplashScreen::OnDestroy() {
    // If another screen has taken over Instance meanwhile, destroying this one must not clear it.
    if (Instance.get() == this) Instance = {};
}

void HomeSplashScreen::Describe(TypeBuilder<HomeSplashScreen>& t) {
    t.Field("sceneToLoad1", &HomeSplashScreen::sceneToLoad1)
        .Field("sceneTounLoad1", &HomeSplashScreen::sceneTounLoad1)
        .Field("Loading1", &HomeSplashScreen::Loading1)
        .Field("text", &HomeSplashScreen::text)
        .Field("minTimeToComplete", &HomeSplashScreen::minTimeToComplete);
}

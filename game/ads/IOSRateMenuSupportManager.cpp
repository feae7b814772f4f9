/*
 * Holds the time scale at 0 while a countdown swaps the loading text for the OK text, then
 * restores it to 1 and destroys the panel on OK.
 */
#include "game/ads/IOSRateMenuSupportManager.h"

#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

void IOSRateMenuSupportManager::Describe(TypeBuilder<IOSRateMenuSupportManager>& t) {
    t.Field("txt_Loading", &IOSRateMenuSupportManager::txt_Loading)
        .Field("txt_Ok", &IOSRateMenuSupportManager::txt_Ok)
        .Field("timer", &IOSRateMenuSupportManager::timer)
        .Method("OnOkClicked", &IOSRateMenuSupportManager::OnOkClicked);
}

void IOSRateMenuSupportManager::Start() {
    Time::timeScale = 0.f;
    if (Text* t = txt_Loading.get()) t->gameObject()->SetActive(true);
    if (Text* t = txt_Ok.get()) t->gameObject()->SetActive(false);
}

void IOSRateMenuSupportManager::Update() {
    // Repeated each frame, so a time scale set elsewhere does not end the pause.
    Time::timeScale = 0.f;
    if (timer >= 0.f) {
        // Unscaled time is needed because scaled time stands still here; the default timer of 1
        // runs out after about 0.83 seconds.
        timer -= 1.2f * Time::unscaledDeltaTime;
        return;
    }
    if (Text* t = txt_Loading.get()) t->gameObject()->SetActive(false);
    if (Text* t = txt_Ok.get()) t->gameObject()->SetActive(true);
}

void IOSRateMenuSupportManager::OnOkClicked() {
    // The destroy waits for the end of the frame; a last Update would pause the game again.
    SetEnabled(false);
    Time::timeScale = 1.f;
    Destroy(gameObject());
}

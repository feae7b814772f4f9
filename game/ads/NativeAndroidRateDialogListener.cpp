/*
 * Turns a click on a star into a zero-based rating and acts on it when the player confirms. Start
 * pauses the game and gives each star's button a handler carrying that star's object name;
 * OnStarClicked parses the name into index, which OnRateClicked reads later. Both ways out go
 * through OnLaterClicked, which ends the pause.
 */
#include "game/ads/NativeAndroidRateDialogListener.h"

#include <charconv>

#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/InappReviewManager.h"

void NativeAndroidRateDialogListener::Describe(TypeBuilder<NativeAndroidRateDialogListener>& t) {
    t.Field("passiveStar", &NativeAndroidRateDialogListener::passiveStar)
        .Field("activeStar", &NativeAndroidRateDialogListener::activeStar)
        .Field("title", &NativeAndroidRateDialogListener::title)
        .Field("stars", &NativeAndroidRateDialogListener::stars)
        .Field("finalPanel", &NativeAndroidRateDialogListener::finalPanel)
        .Field("rateButton", &NativeAndroidRateDialogListener::rateButton)
        .Field("exitButton", &NativeAndroidRateDialogListener::exitButton)
        .Field("index", &NativeAndroidRateDialogListener::index)
        .Method("OnRateClicked", &NativeAndroidRateDialogListener::OnRateClicked)
        .Method("OnLaterClicked", &NativeAndroidRateDialogListener::OnLaterClicked);
}

void NativeAndroidRateDialogListener::Start() {
    Time::timeScale = 0.f;
    // Locked until a star is picked, so the default index cannot be submitted as a rating.
    if (Button* b = rateButton.get()) b->interactable = false;
    if (Text* t = title.get()) t->text = "Enjoying " + Application::productName();
    for (const Ref<Image>& star : stars) {
        Image* img = star.get();
        if (!img) continue;
        if (auto* b = img->GetComponent<Button>()) {
            // Copied into the handler by value, because the click comes long after this loop has
            // ended.
            std::string name = img->gameObject()->name;
            b->onClick.AddBound(this, [this, name] { OnStarClicked(name); });
        }
    }
}

void NativeAndroidRateDialogListener::OnStarClicked(const std::string& starName) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(starName.data(), starName.data() + starName.size(), parsed);
    // The whole name must be a number: "3" passes, while "3a" and an empty name are ignored and
    // leave the rating as it was.
    if (ec != std::errc{} || end != starName.data() + starName.size()) return;  // not a star
    index = parsed;
    for (size_t i = 0; i < stars.size(); ++i) {
        // Index is zero-based, so "3" lights stars 0 to 3, which makes four.
        if (Image* img = stars[i].get()) img->sprite = int(i) <= index ? activeStar : passiveStar;
    }
    if (Button* b = rateButton.get()) b->interactable = true;
    if (index > 2) {
        if (GameObject* p = finalPanel.get()) p->SetActive(true);
    }
}

void NativeAndroidRateDialogListener::OnRateClicked() {
    // Index 2 or lower, at most three stars, just closes the dialog: no store request, and the
    // rating is not recorded.
    if (index > 2) {
        AdConstants::resumeFromAds = true;
        AdConstants::IsAdWasShowing = true;
        if (AdController* c = AdController::instance) {
            // The coroutine is started on that component, not on this dialog, so destroying the
            // dialog below does not cut it short.
            if (c->iapInstance) c->iapInstance->showRateMenu();
        }
        AdConstants::userHasRatedApp();
    }
    OnLaterClicked();
}

void NativeAndroidRateDialogListener::OnLaterClicked() {
    Time::timeScale = 1.f;
    Destroy(gameObject());
}

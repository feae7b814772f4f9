/*
 * Runs the request as a coroutine whose callback only logs a non-empty error.
 */
#include "game/ads/InappReviewManager.h"

#include "engine/core/Debug.h"
#include "platform/review/InAppReview.h"

void InappReviewManager::Describe(TypeBuilder<InappReviewManager>& t) {
    t.Method("showRateMenu", &InappReviewManager::showRateMenu);
}

void InappReviewManager::showRateMenu() {
    StartCoroutine(requireRate());
}

Routine InappReviewManager::requireRate() {
    // Counted in real time, so the wait also ends while the time scale is 0.
    co_await WaitForSecondsRealtime{0.1f};
    InAppReview::Current().RequestReview([](const std::string& error) {
        if (!error.empty()) Debug::Log("In-app review request failed: " + error);
    });
}

/*
 * Reacts to four events of the static race bus by switching panels, starting the runners and
 * reporting to analytics. The first win or loss sets decided_, and later results are then ignored.
 * Each result runs as a routine that spaces out the interstitial and the final panel. The win path
 * also raises the stored race counter, so the order of reporting and counting matters there.
 */
#include "game/race/RaceUIManager.h"

#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/race/AIUpdateText.h"
#include "game/race/RaceGameController.h"
#include "game/race/RaceLevelsManager.h"

namespace {

void RaceUiInterstitial() {
    if (AdController::instance) AdController::instance->ShowAd(AdController::AdType::INTERSTITIAL);
}

// The race number as analytics counts it, read at the moment of the call.
int RaceUiReportedLevel() {
    // The counter holds races won, so the race being run is one higher: 4 won reports 5. At
    // INT_MAX it stays put instead of overflowing.
    const int won = RaceLevelsManager::CurrentRaceLevel();
    return won < INT_MAX ? won + 1 : INT_MAX;
}

void RaceUiSetActive(const Ref<GameObject>& panel, bool active) {
    if (GameObject* go = panel.get()) go->SetActive(active);
}

}  // namespace

void RaceUIManager::Awake() {
    Instance = this;
    // The bus members are static, so whoever raises an event needs no reference to this object.
    RaceGameController::onHomeRace.Bind(this, &RaceUIManager::HomeRace);
    RaceGameController::onGameplayRace.Bind(this, &RaceUIManager::GameplayRace);
    RaceGameController::onCompleteRaceLevel.Bind(this, &RaceUIManager::OnCompleteRaceLevel);
    RaceGameController::onLevelFailRace.Bind(this, &RaceUIManager::OnFailRace);
}

// Each call sets all three panels, so opening one closes the others. Mind the argument order: fail
// comes before complete.
void RaceUIManager::ActivePanel(bool homeRace, bool failRace, bool completeRace) {
    RaceUiSetActive(homeRacePanel, homeRace);
    RaceUiSetActive(raceCompletePanel, completeRace);
    RaceUiSetActive(raceFailPanel, failRace);
}

void RaceUIManager::HomeRace() {
    ActivePanel(true, false, false);
}

void RaceUIManager::GameplayRace() {
    ActivePanel(false, false, false);
    // Tracker, level manager and analytics are each optional; a missing one does not stop the
    // rest.
    if (AIUpdateText* tracker = AIUpdateText::Instance.get()) tracker->SetAiWalkStae();
    if (RaceLevelsManager* levels = RaceLevelsManager::Instance.get())
        levels->SetRunnersMoving(true);
    if (FirebaseConnection* a = FirebaseConnection::instance.get())
        a->LevelStartedRace(RaceUiReportedLevel());
}

void RaceUIManager::OnCompleteRaceLevel() {
    // Nothing sets decided_ back to false, so one instance settles one race.
    if (decided_) return;
    decided_ = true;
    StartCoroutine(CompleteRoutine());
}

Routine RaceUIManager::CompleteRoutine() {
    // Must come before the counter is raised: with 4 wins stored this reports 5, while after the
    // store below the same call would give 6.
    if (FirebaseConnection* a = FirebaseConnection::instance.get())
        a->LevelCompleteRace(RaceUiReportedLevel());
    const int won = RaceLevelsManager::CurrentRaceLevel();
    const int next = won < INT_MAX ? won + 1 : INT_MAX;  // a counter at the limit stays there
    if (RaceLevelsManager* levels = RaceLevelsManager::Instance.get()) levels->raceLevelNo = next;
    // Stored before the first wait, so the win already counts if the scene is left during the
    // pauses.
    RaceLevelsManager::SetCurrentRaceLevel(next);
    co_await WaitForSeconds{kCompleteAdDelay};
    RaceUiInterstitial();
    co_await WaitForSeconds{kCompleteAfterAdDelay};
    // The waits add up to 1 + 0.3 + 0.2 = 1.5 s before the complete panel shows.
    StartCoroutine(CompletePanelRoutine());
}

Routine RaceUIManager::CompletePanelRoutine() {
    co_await WaitForSeconds{kCompletePanelDelay};
    ActivePanel(false, false, true);
}

void RaceUIManager::OnFailRace() {
    if (decided_) return;
    decided_ = true;
    StartCoroutine(FailRoutine());
    // FailRoutine leaves the counter alone, so the number reported is that of the race just lost,
    // and the next load runs the same one.
    if (FirebaseConnection* a = FirebaseConnection::instance.get())
        a->LevelFailRace(RaceUiReportedLevel());
}

Routine RaceUIManager::FailRoutine() {
    // The fail panel follows after 1.7 + 0.3 = 2 s of waits.
    co_await WaitForSeconds{kFailAdDelay};
    RaceUiInterstitial();
    co_await WaitForSeconds{kFailAfterAdDelay};
    ActivePanel(false, true, false);
}

void RaceUIManager::Describe(TypeBuilder<RaceUIManager>& t) {
    t.Field("homeRacePanel", &RaceUIManager::homeRacePanel)
        .Field("raceCompletePanel", &RaceUIManager::raceCompletePanel)
        .Field("raceFailPanel", &RaceUIManager::raceFailPanel)
        .Method("HomeRace", &RaceUIManager::HomeRace)
        .Method("GameplayRace", &RaceUIManager::GameplayRace)
        .Method("OnCompleteRaceLevel", &RaceUIManager::OnCompleteRaceLevel)
        .Method("OnFailRace", &RaceUIManager::OnFailRace);
}

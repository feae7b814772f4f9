/*
 * Answers the game's static events with panel changes, staged routines or both. Awake binds the
 * handlers, and Gameplay stores the level number that the end-of-level routines and analytics
 * calls read later, so it has to run before them. Timed sequences go through Run onto a separate
 * host object and put fixed waits between ads, panels and sounds. The rewarded-ad buttons only
 * open the ad; the coins are paid in the callbacks. Other managers are looked up when needed and
 * tested for null, because the scenes that share this component need not have them.
 */
#include "game/flow/UIManager.h"

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/PrivacyPolicyConfig.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/player/CharacterController.h"
#include "game/utils/FunctionTimer.h"

namespace {
// Carries the interface's timed steps (see UIManager::Run).
class UIManagerRoutineHost : public Component {};

// An unassigned reference is skipped without a warning, so a scene may leave out panels it does
// not have.
void UiSetActiveIf(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The clip is passed as a pointer to member, so it is read from the sound manager only once that
// is known to exist. Without one the call is silent.
void UiPlaySound(const std::string SoundManager::*clip, float volume) {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayOneShot(s->*clip, volume);
}

void UiButtonSound() {
    UiPlaySound(&SoundManager::buttonClip, UIManager::kButtonVolume);
}

FirebaseConnection* UiAnalytics() {
    return FirebaseConnection::instance.get();
}

void UiShowInterstitial() {
    if (AdController::instance) AdController::instance->ShowAd(AdController::AdType::INTERSTITIAL);
}

void UiResetSpecialItem() {
    GalarySystem::GalaryManager::ResetSpecialItem();
}

// Prefers the controller registered with ReferenceManager and falls back to a scene search. The
// result can still be null, so callers test it.
CharacterController3::CharacterController* UiController() {
    if (ReferenceManager* r = ReferenceManager::instance.get()) {
        if (r->characterController) return r->characterController.get();
    }
    return FindObjectOfType<CharacterController3::CharacterController>();
}

// Same lookup order as UiController. A null result makes LevelCompleteRoutine treat the level as
// an ordinary one.
LevelManager* UiLevelManager() {
    if (ReferenceManager* r = ReferenceManager::instance.get()) {
        if (r->levelManager) return r->levelManager.get();
    }
    return FindObjectOfType<LevelManager>();
}

Levelprogression* UiProgression() {
    if (ReferenceManager* r = ReferenceManager::instance.get()) {
        if (r->levelprogression) return r->levelprogression.get();
    }
    return FindObjectOfType<Levelprogression>();
}

// Pays an upgrade reward: the coins, the counters, then the buy buttons re-checked.
void UiPayReward(int coins) {
    if (CoinsManager* c = CoinsManager::Instance.get()) c->AddCoins(coins);
    if (UpgardeManager* u = UpgardeManager::instace.get()) u->InitialCash();
}

// Without an upgrade manager the price is 0, so a reward based on it adds no coins.
int UiSpeedPrice() {
    UpgardeManager* u = UpgardeManager::instace.get();
    return u ? u->speedPrice : 0;
}
}  // namespace

int UIManager::BanerCount() {
    return PlayerPrefs::GetInt(kBanerCountKey, 0);
}
void UIManager::SetBanerCount(int value) {
    PlayerPrefs::SetInt(kBanerCountKey, value);
}

std::string UIManager::LevelLabel(int level) {
    return fmt::format("Level {:02d}", level);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void UIManager::Awake() {
    // The first interface keeps the slot; one that wakes while it is taken still binds its
    // handlers below.
    if (!instance) instance = this;
    GameController::onLevelComplete.Bind(this, &UIManager::OnLevelComplete);
    GameController::onCompleteOpenWorldLevel.Bind(this, &UIManager::OnCompleteOpenWorldLevel);
    GameController::onGameplay.Bind(this, &UIManager::Gameplay);
    GameController::onLevelFail.Bind(this, &UIManager::LevelFail);
    GameController::onLizardLevelFail.Bind(this, &UIManager::LizardLevelFail);
    GameController::onHome.Bind(this, &UIManager::Home);
    // A revive reuses Gameplay, which closes the fail panel and brings the gameplay panel back.
    GameController::OnRevive.Bind(this, &UIManager::Gameplay);
    Levelprogression::OnCompleteProgression.Bind(this, &UIManager::ButtonStateChange);
    Vibration::Init();
}

void UIManager::Start() {
    AdController* ads = AdController::instance;
    if (ads) ads->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    // The hint hand is offered once per stored profile. A start with 19 coins leaves the flag at
    // 0, so the test is made again at the next start; with 20 the flag is stored and the hand
    // shows.
    if (CoinsManager::Coins() >= kHintHandCoins && PlayerPrefs::GetInt(kFirstTimeKey, 0) == 0) {
        PlayerPrefs::SetInt(kFirstTimeKey, 1);
        UiSetActiveIf(Hand, true);
    }
    Application::SetTargetFrameRate(kTargetFrameRate);
    // Needs UpgardeManager::instace to be set by now; otherwise the hook returns early and the ad
    // buttons keep whatever the content gave them.
    HookUpgradeAdButtons();
    // The banner, hint hand, frame rate and button hooks above apply either way; this flag skips
    // only the covers.
    if (isLoadingCheck) return;
    UiSetActiveIf(splashLoadingScreen, true);
    UiSetActiveIf(gameplayLoadingScreen, true);
    // Without an ad controller there is no run-wide flag to read: such a start counts as a
    // later one and gets the short cover.
    if (!ads || ads->splashCounter) {
        Run(HideAfter(gameplayLoadingScreen, kGameplayCoverSeconds));
    } else {
        ads->splashCounter = true;
        Run(HideAfter(splashLoadingScreen, kSplashCoverSeconds));
    }
}

void UIManager::OnDestroy() {
    // Only the holder clears the slot, so destroying a second interface leaves the first one
    // reachable.
    if (instance.get() == this) instance = {};
    // The host is a separate object and would outlive this component. Its routines use this
    // object's members after their waits, so they are stopped before the host is destroyed.
    if (Component* host = routineHost_.get()) {
        host->StopAllCoroutines();
        Destroy(host->gameObject());
    }
}

// The upgrade panels come as a prefab, which cannot name this scene's interface: their ad
// buttons are given the rewarded offers here unless the content already wired them.
void UIManager::HookUpgradeAdButtons() {
    UpgardeManager* upgrades = UpgardeManager::instace.get();
    if (!upgrades) return;
    // A button that already has calls from the content is left alone, since a second binding could
    // make one press ask for two ads. The offer is a member pointer so that one lambda serves both
    // buttons.
    auto hook = [this](GameObject* go, void (UIManager::*offer)()) {
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (b && b->onClickCalls.empty()) b->onClick.Bind(this, offer);
    };
    hook(upgrades->adButtonOfCharacter.get(), &UIManager::RewardedAdsCharacter);
    hook(upgrades->adButtonOfSpeed.get(), &UIManager::RewardedAdsCharacterSpeed);
}

// Creates the host on first use and reuses it afterwards. Nothing here stops an earlier routine,
// so several can be running at once.
void UIManager::Run(Routine routine) {
    Component* host = routineHost_.get();
    if (!host) {
        GameObject* go = GameObject::Create("UIManagerRoutines");
        host = go->AddComponent<UIManagerRoutineHost>();
        routineHost_ = host;
    }
    host->StartCoroutine(std::move(routine));
}

// The cover is taken by value so that the coroutine holds its own reference across the wait; the
// caller's argument may be gone by then. It is tested again before hiding.
Routine UIManager::HideAfter(Ref<GameObject> cover, float seconds) {
    co_await WaitForSeconds{seconds};
    UiSetActiveIf(cover, false);
}

// ---- Panels and state handlers ---------------------------------------------------------------

void UIManager::ActivePanel(bool gameplay, bool home, bool complete, bool fail,
                            bool completeOpenWorld) {
    // Writes all five of these panels on every call, so passing one true closes the other four.
    // Callers that leave out the last argument close the open-world panel.
    UiSetActiveIf(gamplayPanel, gameplay);
    UiSetActiveIf(homePanel, home);
    UiSetActiveIf(competePanel, complete);
    UiSetActiveIf(levelFailPanel, fail);
    UiSetActiveIf(openWorldCompletePanel, completeOpenWorld);
}

void UIManager::Home() {
    // The stored counter starts at zero, so a stored 4 reads Level 05. The member levelNo is not
    // touched here; it changes when play starts.
    if (homeLevelNoText) {
        homeLevelNoText->text =
            LevelLabel(PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName()) + 1);
    }
    ActivePanel(false, true, false, false);
}

void UIManager::Gameplay() {
    if (auto* cc = UiController(); cc && cc->cameraRigObject) cc->cameraRigObject->SetActive(true);
    // This is a copy taken at the start of play. The completion and fail steps use it, so a later
    // change of the stored counter does not alter which level they report.
    levelNo = PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName()) + 1;
    Debug::Log("LevelNo :{}", levelNo);
    if (levelNoText) levelNoText->text = LevelLabel(levelNo);
    ActivePanel(true, false, false, false);
    // The end-point insects are hidden on level 1 and shown on level 2. On other levels, and in
    // the lizard scene, they stay as the scene set them.
    if (!isLizardScene && (levelNo == 1 || levelNo == 2)) {
        for (const Ref<GameObject>& go : endPointInsects)
            UiSetActiveIf(go, levelNo == 2);
    }
    // The start is marked as reported only when analytics is present, so a later entry into play
    // can still report it if the first one could not.
    if (FirebaseConnection* a = UiAnalytics(); a && !levelStartReported_) {
        levelStartReported_ = true;
        a->LevelStarted(levelNo);
    }
}

void UIManager::OnLevelComplete() {
    Run(LevelCompleteRoutine());
    // Reported right away, without waiting for the screens the routine is still pacing.
    if (FirebaseConnection* a = UiAnalytics()) a->LevelComplete(levelNo);
}

// On an ordinary level the waits add up to 1 + 0.3 = 1.3 seconds before the panel, 0.5 more before
// the progression bar, and 3 more before the next button, 4.8 in total. Frame timing comes on top.
Routine UIManager::LevelCompleteRoutine() {
    co_await WaitForSeconds{kCompleteDelay};
    // Level 1 ends without an interstitial. The wait after it runs regardless, so the later steps
    // keep their spacing.
    if (levelNo > 1) UiShowInterstitial();
    co_await WaitForSeconds{kAfterAdDelay};
    if (isLizardScene) {
        ActivePanel(false, false, true, false);
        co_await WaitForSeconds{kAfterPanelDelay};
        if (auto* cc = UiController(); cc && cc->win) cc->win->Play();
    } else {
        LevelManager* levels = UiLevelManager();
        // The levelNo tested here belongs to LevelManager, not to this class. A value of -1 skips
        // the complete panel and takes the shorter 0.2-second wait, but the progression bar still
        // advances.
        if (!levels || levels->levelNo != -1) {
            ActivePanel(false, false, true, false);
            co_await WaitForSeconds{kAfterPanelDelay};
        } else {
            co_await WaitForSeconds{kNoLevelDelay};
        }
        Vibration::VibratePop();
        UiPlaySound(&SoundManager::progression, kButtonVolume);
        if (Levelprogression* bar = UiProgression()) bar->UpdateProgressionBar();
    }
    co_await WaitForSeconds{kNextButtonDelay};
    // A stored 1 puts the new-insect panel in place of the next button. It is cleared after
    // showing, so the following completion goes back to the button.
    if (PlayerPrefs::GetInt(kOneTimeKey, 0) == 1) {
        NewInsectPanel();
        PlayerPrefs::SetInt(kOneTimeKey, 0);
    } else {
        UiSetActiveIf(nextButton, true);
        // Levels 5 and 10 show the race offer. The result is written when false too, so on level 6
        // the button is switched off explicitly.
        UiSetActiveIf(raceOfferButton, !isLizardScene && levelNo % kRaceOfferEvery == 0);
        // Levels 3, 8 and 13 ask for a rating: 8 - 3 = 5 leaves no remainder, while 7 - 3 = 4
        // does.
        if (!isLizardScene && levelNo >= kFirstRateLevel &&
            (levelNo - kFirstRateLevel) % kRateEvery == 0 && AdController::instance)
            AdController::instance->PromptRateMenu(nullptr);
    }
}

void UIManager::LevelFail() {
    Run(LevelFailRoutine());
    if (FirebaseConnection* a = UiAnalytics()) a->LevelFail(levelNo);
}

// The fail panel comes after 1.7 + 0.3 = 2 seconds. Unlike completion, the interstitial here does
// not depend on the level number.
Routine UIManager::LevelFailRoutine() {
    // The lesson panels go before the first wait, so they do not linger on screen during the fail
    // delay.
    UiSetActiveIf(hurdleTutorialPanel, false);
    UiSetActiveIf(boosterTutorialPanel, false);
    UiSetActiveIf(cageTutorialPanel, false);
    co_await WaitForSeconds{kFailDelay};
    UiShowInterstitial();
    co_await WaitForSeconds{kAfterAdDelay};
    ActivePanel(false, false, false, true);
}

// Unlike LevelFail, this path sends no analytics event.
void UIManager::LizardLevelFail() {
    Run(LizardFailRoutine());
}

Routine UIManager::LizardFailRoutine() {
    co_await WaitForSeconds{kLizardFailDelay};
    UiShowInterstitial();
    co_await WaitForSeconds{kAfterAdDelay};
    // Only the panel depends on the scene kind; the interstitial above is asked for either way.
    if (isLizardScene) {
        ActivePanel(false, false, false, true);
        co_await WaitForSeconds{kAfterPanelDelay};
    }
}

void UIManager::OnCompleteOpenWorldLevel() {
    Run(OpenWorldCompleteRoutine());
    if (FirebaseConnection* a = UiAnalytics()) a->LevelCompleteOpenWorld(levelNo);
}

Routine UIManager::OpenWorldCompleteRoutine() {
    UiResetSpecialItem();
    co_await WaitForSeconds{kOpenWorldDelay};
    // Levels 1 to 3 finish without an interstitial, a later threshold than the one for track
    // levels.
    if (levelNo > 3) UiShowInterstitial();
    co_await WaitForSeconds{kAfterAdDelay};
    // The count is kept in the preferences, so completions add up across scene loads and restarts
    // of the game.
    const int completions = PlayerPrefs::GetInt(kLevelCounterKey, 0) + 1;
    PlayerPrefs::SetInt(kLevelCounterKey, completions);
    // Completions 1 and 2 go straight to the panel and the third brings the offer. In the lizard
    // scene the count still rises, but no offer is made.
    if (completions < kSpecialItemEvery || isLizardScene) {
        // Awaiting the step runs it to its end inside this routine, so the return comes after the
        // panel is up.
        co_await OpenWorldPanelStep();
        co_return;
    }
    UiSetActiveIf(specialPopUpItem, true);
    UiButtonSound();
    Vibration::VibrateNope();
    co_await WaitForSeconds{kSpecialItemOfferSeconds};
    // The reset waits until the offer has been up for 3 seconds. If the scene ends earlier, the
    // stored 3 remains and the next completion counts 4, which is not below 3 either, so the offer
    // comes again. The decline button appears only now.
    PlayerPrefs::SetInt(kLevelCounterKey, 0);
    UiSetActiveIf(noThankx, true);
}

// The common last step of an open-world completion: awaited directly when there is no offer, or
// started by CloseSpecialItemOffer once the offer is closed. The offer branch itself never opens
// the panel, so closing the pop-up has to lead here.
Routine UIManager::OpenWorldPanelStep() {
    co_await WaitForSeconds{kOpenWorldPanelDelay};
    if (auto* cc = UiController()) {
        UiSetActiveIf(cc->openWorldCharacters, false);
        UiSetActiveIf(cc->offAllAi, false);
    }
    ActivePanel(false, false, false, false, true);
}

void UIManager::CloseSpecialItemOffer() {
    UiSetActiveIf(specialPopUpItem, false);
    Run(OpenWorldPanelStep());
}

// Closes the offer in the same way as taking it, then raises the stored unlock count by one, which
// CloseSpecialItemOffer leaves alone.
void UIManager::DisablePopPanel() {
    CloseSpecialItemOffer();
    PlayerPrefs::SetInt(kTotalSpecialItemUnlockKey,
                        PlayerPrefs::GetInt(kTotalSpecialItemUnlockKey, 0) + 1);
    UiButtonSound();
    Vibration::VibrateNope();
}

// Runs when the progression bar reports completion. Setting switchButton makes a later
// ChangeButton choose the lizard button over the normal next button.
void UIManager::ButtonStateChange() {
    switchButton = true;
    UiSetActiveIf(nextButton, false);
    PopUpLizardPanel();
    if (canvas) canvas->renderMode = RenderMode::ScreenSpaceCamera;
    if (particle) particle->Play();
}

void UIManager::PopUpLizardPanel() {
    Vibration::VibrateNope();
    UiButtonSound();
    UiSetActiveIf(popUpForLizardScene, true);
    UiSetActiveIf(MainCanvus, false);
    // The timer callback captures this copy and not the component, so it does not touch a
    // UIManager that was destroyed during the 3-second delay.
    Ref<GameObject> noThanks = noThanksLizard;
    MergeSystem::FunctionTimer::Create([noThanks] { UiSetActiveIf(noThanks, true); },
                                       kLizardNoThanksDelay);
}

// ---- Buttons ---------------------------------------------------------------------------------

void UIManager::TapToPlay() {
    // Changes no panel itself; Gameplay does that when onGameplay is raised.
    GameController::changeGameState(GameState::Gameplay);
}

// Opening the ad pays nothing here, since the coins come from the callback. The callback is
// wrapped in WhileAlive because the ad answers later, when this component may already be gone.
void UIManager::RewardedAdsCharacter() {
    if (AdController::instance) {
        AdController::instance->ShowRewarded(WhileAlive(this, &UIManager::AddCashCharacterUpgrade));
    }
}

void UIManager::RewardedAdsCharacterSpeed() {
    if (AdController::instance) {
        AdController::instance->ShowRewarded(WhileAlive(this, &UIManager::AddCashSpeedUpgrade));
    }
}

void UIManager::RewardedAdsOfLizard() {
    UiButtonSound();
    Vibration::VibrateNope();
    Run(LizardOfferRoutine());
}

Routine UIManager::LizardOfferRoutine() {
    // The claim button goes before the ad is requested, so a second press cannot start another
    // offer during the wait.
    UiSetActiveIf(letsclaimButton, false);
    if (AdController::instance) {
        AdController::instance->ShowRewarded(WhileAlive(this, &UIManager::RewardedAdsLizard));
    }
    co_await WaitForSeconds{kAfterAdDelay};
    if (particle) particle->Play();
    UiSetActiveIf(letsPlayLizard, true);
    Vibration::VibrateNope();
    UiPlaySound(&SoundManager::upGrade, kButtonVolume);
}

void UIManager::OnClickLizardScene() {
    SceneManager::LoadScene(kLizardSceneIndex);
}

void UIManager::OnClickRaceScene() {
    SceneManager::LoadScene(kRaceSceneIndex);
}

void UIManager::OnClickOpenWorldBackButton() {
    UiResetSpecialItem();
    if (FirebaseConnection* a = UiAnalytics()) a->LevelBackToOpenWorld(levelNo);
    // The cover goes up and the main canvas goes down before the load is requested, so the player
    // sees the cover and not the old screen while the scene changes.
    UiSetActiveIf(OpenWorldSplashScreen, true);
    UiSetActiveIf(MainCanvus, false);
    SceneManager::LoadScene(kGameSceneIndex);
}

// Swaps the lizard pop-up for the splash and drops the special item; it starts no scene load.
void UIManager::ShowSplash() {
    UiResetSpecialItem();
    UiButtonSound();
    Vibration::VibrateNope();
    UiSetActiveIf(popUpForLizardScene, false);
    UiSetActiveIf(splashScreen, true);
}

// Has the same effect as DisablePopPanel, under a second name that Describe exposes to the
// content.
void UIManager::CompletePanel() {
    DisablePopPanel();
}

// The two buttons always get opposite states, so setting one of them elsewhere is overridden by
// the next call.
void UIManager::ChangeButton() {
    UiSetActiveIf(nextButton, !switchButton);
    UiSetActiveIf(nextButtonlizad, switchButton);
}

void UIManager::PrivacyButton() {
    const std::string& url = PrivacyPolicyConfig::Url();
    if (url.empty()) {
        Debug::LogWarning("Privacy policy page: no address configured");
        return;
    }
    Application::OpenURL(url);
}

// Hides the main canvas, yet LevelCompleteRoutine still goes on to clear its flag after this call,
// because it runs on the separate host.
void UIManager::NewInsectPanel() {
    Vibration::VibrateNope();
    UiButtonSound();
    UiSetActiveIf(newInsectPanel, true);
    UiSetActiveIf(MainCanvus, false);
}

// ---- Reward callbacks ------------------------------------------------------------------------

void UIManager::AddCashCharacterUpgrade() {
    // The reward equals the upgrade price read at payout, not at the press, so it covers one
    // purchase at that price.
    if (FirebaseConnection* a = UiAnalytics()) a->Check_RewardedAdsUpgradeCharacter();
    UiPayReward(UpgardeManager::UpgardePrice());
}

void UIManager::AddCashSpeedUpgrade() {
    if (FirebaseConnection* a = UiAnalytics()) a->Check_RewardedAdsUpgradeCharacterSpeed();
    UiPayReward(UiSpeedPrice());
}

void UIManager::RewardedAdsLizard() {
    if (FirebaseConnection* a = UiAnalytics()) a->Check_RewardedAdsOnLizard();
    // The lizard offer has no price of its own and pays the speed upgrade's.
    UiPayReward(UiSpeedPrice());
}

// ---- Content ---------------------------------------------------------------------------------

void UIManager::Describe(TypeBuilder<UIManager>& t) {
    // The strings are the names the content uses for these members, so their spelling has to match
    // existing layouts, as with gamplayPanel. Renaming a member is harmless only while its string
    // stays the same. A button can be wired by name only to a method listed here.
    t.Field("homePanel", &UIManager::homePanel)
        .Field("gamplayPanel", &UIManager::gamplayPanel)
        .Field("competePanel", &UIManager::competePanel)
        .Field("levelFailPanel", &UIManager::levelFailPanel)
        .Field("openWorldCompletePanel", &UIManager::openWorldCompletePanel)
        .Field("homeOpenWorldPanel", &UIManager::homeOpenWorldPanel)
        .Field("MainCanvus", &UIManager::MainCanvus)
        .Field("canvas", &UIManager::canvas)
        .Field("newInsectPanel", &UIManager::newInsectPanel)
        .Field("popUpForLizardScene", &UIManager::popUpForLizardScene)
        .Field("specialPopUpItem", &UIManager::specialPopUpItem)
        .Field("splashScreen", &UIManager::splashScreen)
        .Field("gameplayLoadingScreen", &UIManager::gameplayLoadingScreen)
        .Field("splashLoadingScreen", &UIManager::splashLoadingScreen)
        .Field("OpenWorldSplashScreen", &UIManager::OpenWorldSplashScreen)
        .Field("RaceSplashScreen", &UIManager::RaceSplashScreen)
        .Field("nextButton", &UIManager::nextButton)
        .Field("raceOfferButton", &UIManager::raceOfferButton)
        .Field("nextButtonlizad", &UIManager::nextButtonlizad)
        .Field("noThanksLizard", &UIManager::noThanksLizard)
        .Field("letsPlayLizard", &UIManager::letsPlayLizard)
        .Field("letsclaimButton", &UIManager::letsclaimButton)
        .Field("noThankx", &UIManager::noThankx)
        .Field("revivNoThanks", &UIManager::revivNoThanks)
        .Field("cageTutorialPanel", &UIManager::cageTutorialPanel)
        .Field("cageCircle", &UIManager::cageCircle)
        .Field("boosterTutorialPanel", &UIManager::boosterTutorialPanel)
        .Field("boosterCircle", &UIManager::boosterCircle)
        .Field("hurdleTutorialPanel", &UIManager::hurdleTutorialPanel)
        .Field("hurdleCircle", &UIManager::hurdleCircle)
        .Field("Hand", &UIManager::Hand)
        .Field("levelNoText", &UIManager::levelNoText)
        .Field("homeLevelNoText", &UIManager::homeLevelNoText)
        .Field("particle", &UIManager::particle)
        .Field("progressionBar", &UIManager::progressionBar)
        .Field("endPointInsects", &UIManager::endPointInsects)
        .Field("isLizardScene", &UIManager::isLizardScene)
        .Field("isLoadingCheck", &UIManager::isLoadingCheck)
        .Field("levelNo", &UIManager::levelNo)
        .Field("switchButton", &UIManager::switchButton)
        .Field("LevelCounterFiller", &UIManager::LevelCounterFiller)
        .Field("buildNumber", &UIManager::buildNumber)
        .Field("activeSceneIndex", &UIManager::activeSceneIndex)
        .Field("activeSceneName", &UIManager::activeSceneName)
        .Field("isRewardedPlay", &UIManager::isRewardedPlay)
        .Method("Home", &UIManager::Home)
        .Method("Gameplay", &UIManager::Gameplay)
        .Method("OnLevelComplete", &UIManager::OnLevelComplete)
        .Method("OnCompleteOpenWorldLevel", &UIManager::OnCompleteOpenWorldLevel)
        .Method("LevelFail", &UIManager::LevelFail)
        .Method("LizardLevelFail", &UIManager::LizardLevelFail)
        .Method("ButtonStateChange", &UIManager::ButtonStateChange)
        .Method("TapToPlay", &UIManager::TapToPlay)
        .Method("RewardedAdsCharacter", &UIManager::RewardedAdsCharacter)
        .Method("RewardedAdsCharacterSpeed", &UIManager::RewardedAdsCharacterSpeed)
        .Method("RewardedAdsOfLizard", &UIManager::RewardedAdsOfLizard)
        .Method("OnClickLizardScene", &UIManager::OnClickLizardScene)
        .Method("OnClickRaceScene", &UIManager::OnClickRaceScene)
        .Method("OnClickOpenWorldBackButton", &UIManager::OnClickOpenWorldBackButton)
        .Method("ShowSplash", &UIManager::ShowSplash)
        .Method("CompletePanel", &UIManager::CompletePanel)
        .Method("ChangeButton", &UIManager::ChangeButton)
        .Method("PrivacyButton", &UIManager::PrivacyButton)
        .Method("NewInsectPanel", &UIManager::NewInsectPanel)
        .Method("DisablePopPanel", &UIManager::DisablePopPanel)
        .Method("CloseSpecialItemOffer", &UIManager::CloseSpecialItemOffer)
        .Method("PopUpLizardPanel", &UIManager::PopUpLizardPanel)
        .Method("AddCashCharacterUpgrade", &UIManager::AddCashCharacterUpgrade)
        .Method("AddCashSpeedUpgrade", &UIManager::AddCashSpeedUpgrade)
        .Method("RewardedAdsLizard", &UIManager::RewardedAdsLizard);
}

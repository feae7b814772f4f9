/*
 * Drives a UIManager through the game states and checks which panels, buttons, ad requests,
 * analytics events and stored values result, and when. The fixture sets up the engine with
 * simulated ad and analytics services; MakeAds then adds an optional ad controller, and MakeUi
 * builds an interface whose fields point at plain objects. A typical test stores a level, raises a
 * state on the bus and steps frames to just before and just after a delay. MakeAds has to run
 * before MakeUi where both are used, because the interface picks its loading cover at start by the
 * controller. The last test needs no fixture and validates the shipped privacy setting.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/RecordingUrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/AdsSystem.h"
#include "game/analytics/AnalyticsSystem.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/GalaryManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/PrivacyPolicyConfig.h"
#include "game/flow/UIManager.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/DateTime.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// The interface on a canvas of plain panels, the state bus, and on request the ad controller
// (on the simulated SDKs, interstitial gap lifted) and the analytics sender.
struct UIManagerTestFixture : FlowTest {
    GameObject* mainCanvas = nullptr;
    UIManager* ui = nullptr;
    // The same Text that MakeUi assigns to levelNoText, kept here so that a test can read or
    // overwrite what the interface wrote.
    Text* label = nullptr;
    // Null until MakeAds runs. Tests that skip MakeAds exercise the interface with no ad
    // controller present.
    AdController* ads = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        InstallServices();
    }
    void TearDown() override {
        Application::ResetState();
        FlowTest::TearDown();
    }

    // Needs an engine that has just been set up, since the systems are added to it anew. SetUp and
    // Restart both call this straight after renewing the engine.
    static void InstallServices() {
        Application::ResetState();
        Engine::Get().AddSystem(&AdSimulationSystem::Instance());
        Engine::Get().AddSystem(&AnalyticsSystem::Instance());
        Engine::Get().AddSystem(&AdsSystem::Instance());
        MainThreadQueue::BindToCurrentThread();
        AdSimulationPolicy& p = AdSimulationSystem::Instance().policy();
        // Short latencies keep the tests quick: 0.05 s is 3 frames at 60 per second, so start-up
        // and the first loads fit well inside the 30 frames MakeAds steps.
        p.initLatency = 0.05f;
        p.adDuration = 1.f;
        for (const char* f : {"mediation.interstitial", "mediation.rewarded", "mediation.banner"})
            p.Format(f).loadLatency = 0.05f;
        // The simulated SDK is reached through a static accessor and keeps its events between
        // cases, so without this the exact counts checked through Reported would add up over a
        // table.
        AnalyticsSdk::Simulated().ClearEvents();
    }

    // For a table's next case: a fresh engine with the same services.
    void Restart() {
        // The engine is renewed first and the services added after it. The pointers below are
        // cleared because they refer to objects of the previous case; MakeUi and MakeAds fill them
        // again.
        Fresh();
        InstallServices();
        mainCanvas = nullptr;
        ui = nullptr;
        label = nullptr;
        ads = nullptr;
    }

    // Call this before MakeUi, so that the interface finds the controller when it starts. It steps
    // 30 frames itself, so time-based checks should begin after it.
    void MakeAds() {
        // The flow tests' content folder has no ad settings: the shipped test identifiers.
        AdsIds::LoadFile(std::filesystem::path(CHITIN_SOURCE_DIR) / "content/config/ads.json",
                         nullptr);
        ads = GameObject::Create("AdController")->AddComponent<AdController>();
        Frames(30);  // SDK ready, first interstitial and rewarded ad loaded
        // Moves the time of the last interstitial as far back as possible, so the minimum gap
        // between two of them cannot suppress the one a test expects.
        ads->currentTime_Interstitial = DateTime::MinValue();
    }

    // Needs mainCanvas to be set. Children start inactive by default, so a later check that one is
    // active proves the interface switched it on; those passed true are ones it must leave on or
    // switch off.
    GameObject* Child(const char* name, bool active = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(mainCanvas->transform(), false);
        go->SetActive(active);
        return go;
    }

    // Every panel, cover and button the interface names, as plain objects.
    UIManager* MakeUi(bool lizardScene = false, bool loadingCheck = true) {
        GameObject::Create("GameManager")->AddComponent<GameController>();
        GameObject::Create("Analytics")->AddComponent<FirebaseConnection>();
        mainCanvas = GameObject::Create("MainCanvas");
        mainCanvas->SetActive(false);  // fields first, then Awake, as a loaded scene does
        ui = mainCanvas->AddComponent<UIManager>();
        ui->MainCanvus = mainCanvas;
        ui->canvas = mainCanvas->AddComponent<Canvas>();
        ui->homePanel = Child("HomePanel", true);
        ui->gamplayPanel = Child("GameplayPanel");
        ui->competePanel = Child("CompletePanel");
        ui->levelFailPanel = Child("FailPanel");
        ui->openWorldCompletePanel = Child("OpenWorldCompletePanel");
        ui->nextButton = Child("NextButton");
        ui->nextButtonlizad = Child("NextButtonLizard");
        ui->gameplayLoadingScreen = Child("GameplayLoadingScreen");
        ui->splashLoadingScreen = Child("SplashLoadingScreen");
        ui->cageTutorialPanel = Child("CageTutorialPanel", true);
        ui->boosterTutorialPanel = Child("BoosterTutorialPanel", true);
        ui->hurdleTutorialPanel = Child("HurdleTutorialPanel", true);
        ui->Hand = Child("Hand");
        ui->specialPopUpItem = Child("SpecialPopUpItem");
        ui->noThankx = Child("NoThankx");
        label = Child("LevelLabel", true)->AddComponent<Text>();
        ui->levelNoText = label;
        ui->progressionBar = Child("EatingBar", true)->AddComponent<Image>();
        // The pop-ups sit outside the main canvas, which they hide.
        for (auto [field, name] :
             {std::pair{&UIManager::newInsectPanel, "NewInsectPanel"},
              std::pair{&UIManager::popUpForLizardScene, "PopUpForLizardScene"},
              std::pair{&UIManager::noThanksLizard, "NoThanksLizard"},
              std::pair{&UIManager::letsclaimButton, "LetsClaimButton"},
              std::pair{&UIManager::letsPlayLizard, "LetsPlayLizard"}}) {
            GameObject* go = GameObject::Create(name);
            // Only the claim button starts active, because RewardedAdsOfLizard is expected to hide
            // it. The name is wrapped in a std::string since comparing two const char pointers
            // would compare addresses, not text.
            go->SetActive(std::string(name) == "LetsClaimButton");
            ui->*field = go;
        }
        ui->isLizardScene = lizardScene;
        ui->isLoadingCheck = loadingCheck;
        mainCanvas->SetActive(true);
        Frames(1);  // Start, then Home
        return ui;
    }

    // Levels are stored counting from zero: level 7 is written as 6, and the interface shows it as
    // "Level 07".
    static void SetLevel(int level) {
        PlayerPrefs::SetInt(PlayerPrefManager::GetSceneName(), level - 1);
    }
    // Steps no frames, so checks placed directly after it see only what the listeners did during
    // the call itself; delayed steps need Seconds or Frames.
    static void Raise(GameState state) { GameController::changeGameState(state); }
    // Converts to whole frames at 60 per second, rounding to the nearest: 0.95 s gives 57 frames
    // and 0.1 s gives 6. Checks around a delay are spaced several frames apart so that a frame of
    // rounding does not matter.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static int Shows() { return AdRequestLog::Get("mediation.interstitial.show"); }
    static size_t Reported(const char* event) { return AnalyticsSdk::Simulated().CountOf(event); }
    // True only if the object and all its parents are active, which is what the player would see.
    // A null field counts as inactive.
    static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Looks at the object's own flag alone. Children of the main canvas need this when the canvas
    // itself is hidden, because Active would then be false whatever their flag says.
    static bool ActiveSelf(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(UIManagerTestFixture, TheLevelLabelHasAtLeastTwoDigits) {
    MakeUi();
    struct Case {
        int level;
        const char* shown;
    };
    for (Case c :
         {Case{1, "Level 01"}, Case{9, "Level 09"}, Case{12, "Level 12"}, Case{105, "Level 105"}}) {
        SCOPED_TRACE(c.level);
        // Raising Gameplay makes the interface read the stored level again, so one interface
        // serves all cases. Level 9 gets a leading zero, while 105 keeps its three digits.
        SetLevel(c.level);
        Raise(GameState::Gameplay);
        EXPECT_EQ(ui->levelNo, c.level);
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(UIManager::LevelLabel(c.level), c.shown);
    }
}

TEST_F(UIManagerTestFixture, HomeAndGameplayShowOnePanelEach) {
    MakeUi();
    EXPECT_TRUE(Active(ui->homePanel));
    EXPECT_FALSE(Active(ui->gamplayPanel));
    ui->TapToPlay();  // the home screen's button
    EXPECT_EQ(GameController::gameState, GameState::Gameplay);
    EXPECT_FALSE(Active(ui->homePanel));
    EXPECT_TRUE(Active(ui->gamplayPanel));
    EXPECT_FALSE(Active(ui->competePanel));
    EXPECT_FALSE(Active(ui->levelFailPanel));
    EXPECT_FALSE(Active(ui->openWorldCompletePanel));
    // Play began through the button and not through Raise, so this also shows that the button's
    // path reports the start.
    EXPECT_EQ(Reported("KWEL_LevelStart_V1"), 1u);
}

// Interstitials: the track from its second level on, the open world above its third.
TEST_F(UIManagerTestFixture, InterstitialsFollowTheLevelNumber) {
    struct Case {
        GameState state;
        int level;
        int shows;
    };
    for (Case c :
         {Case{GameState::Complete, 1, 0}, Case{GameState::Complete, 2, 1},
          Case{GameState::CompleteOpenWorld, 3, 0}, Case{GameState::CompleteOpenWorld, 4, 1}}) {
        SCOPED_TRACE(std::to_string(int(c.state)) + " at level " + std::to_string(c.level));
        Restart();
        MakeAds();
        MakeUi();
        SetLevel(c.level);
        Raise(GameState::Gameplay);
        // Taken after Gameplay so that only requests caused by the completion count, whatever the
        // log already holds.
        const int before = Shows();
        Raise(c.state);
        // 57 frames, then 6 more, put the checks at 0.95 s and 1.05 s, on either side of the 1 s
        // delay. The cases sit on the thresholds: level 1 against 2 on the track, 3 against 4 in
        // the open world.
        Seconds(0.95f);
        EXPECT_EQ(Shows(), before);
        Seconds(0.1f);
        EXPECT_EQ(Shows() - before, c.shows);
    }
}

// 1 s, the interstitial, 0.3 s, the panel, 0.5 s, the bar, then 3 s to the button, or to the
// new-insect panel once after the first boss win.
TEST_F(UIManagerTestFixture, CompletionShowsThePanelThenTheNextButtonOrTheNewInsect) {
    for (int oneTime : {0, 1}) {
        SCOPED_TRACE(oneTime);
        Restart();
        MakeUi();
        // The value 1 stands for a boss win whose new insect has not been shown yet, 0 for an
        // ordinary completion.
        PlayerPrefs::SetInt(UIManager::kOneTimeKey, oneTime);
        SetLevel(3);
        Raise(GameState::Gameplay);
        Raise(GameState::Complete);
        EXPECT_EQ(Reported("KWEL_LevelCleared_V1"), 1u);
        // Without an ad controller nothing freezes the game, so the delays simply add up: the
        // panel is due at 1 + 0.3 = 1.3 s, between the checks at 1.25 s and 1.35 s.
        Seconds(1.25f);
        EXPECT_TRUE(Active(ui->gamplayPanel));
        Seconds(0.1f);
        EXPECT_TRUE(Active(ui->competePanel));
        EXPECT_FALSE(Active(ui->gamplayPanel));
        Seconds(3.4f);  // 4.75 s
        EXPECT_FALSE(ActiveSelf(ui->nextButton));
        EXPECT_FALSE(Active(ui->newInsectPanel));
        // The last step is due at 1 + 0.3 + 0.5 + 3 = 4.8 s, so this moves from 4.75 s to 4.85 s.
        Seconds(0.1f);
        EXPECT_EQ(ActiveSelf(ui->nextButton), oneTime == 0);
        EXPECT_EQ(Active(ui->newInsectPanel), oneTime == 1);
        // The new-insect panel lies outside the main canvas and replaces it, so exactly one of the
        // two is visible.
        EXPECT_EQ(Active(ui->MainCanvus), oneTime == 0);
        // The key ends at 0 in both cases: showing the panel uses it up, which is why it appears
        // only once.
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kOneTimeKey), 0);
    }
}

TEST_F(UIManagerTestFixture, FailHidesTheLessonsAtOnceAndShowsTheFailPanelAfterTwoSeconds) {
    MakeAds();
    MakeUi();
    SetLevel(1);
    Raise(GameState::Gameplay);
    const int before = Shows();
    Raise(GameState::Fail);
    EXPECT_EQ(Reported("KWEL_LevelFailed_V1"), 1u);
    // These three panels were created active and no frame has run since the state was raised, so
    // they are hidden within the call itself.
    EXPECT_FALSE(Active(ui->cageTutorialPanel));
    EXPECT_FALSE(Active(ui->boosterTutorialPanel));
    EXPECT_FALSE(Active(ui->hurdleTutorialPanel));
    // The interstitial is due at 1.7 s, which leaves 0.3 s until the panel at 2 s. The checks fall
    // at 1.65 s and 1.75 s.
    Seconds(1.65f);
    EXPECT_EQ(Shows(), before);
    Seconds(0.1f);
    EXPECT_EQ(Shows(), before + 1);  // also at level 1
    // The ad's screen freezes the game; the panel follows 0.3 s after it closes.
    for (int i = 0; i < 600 && AdController::IsFullScreenAdShowing(); ++i)
        Frames(1);
    // Checked on the frame the ad closes. The 0.3 s wait is 18 frames, so the panel is still
    // hidden after 12 and visible after 24.
    EXPECT_FALSE(Active(ui->levelFailPanel));
    Seconds(0.2f);
    EXPECT_FALSE(Active(ui->levelFailPanel));
    Seconds(0.2f);
    EXPECT_TRUE(Active(ui->levelFailPanel));
    EXPECT_FALSE(Active(ui->gamplayPanel));
}

TEST_F(UIManagerTestFixture, ReviveRunsGameplayAgain) {
    MakeUi();
    SetLevel(7);
    Raise(GameState::Gameplay);
    Raise(GameState::Fail);
    Seconds(2.1f);
    ASSERT_TRUE(Active(ui->levelFailPanel));
    // Overwrites the label so that the next check passes only if Revive writes it again, not
    // because the old text was still there.
    label->text = "stale";
    Raise(GameState::Revive);
    EXPECT_EQ(label->text, "Level 07");
    EXPECT_TRUE(Active(ui->gamplayPanel));
    EXPECT_FALSE(Active(ui->levelFailPanel));
    // The revived run is the same attempt: it was reported when it began.
    std::vector<AnalyticsEvent> starts =
        AnalyticsSdk::Simulated().EventsNamed("KWEL_LevelStart_V1");
    // An ASSERT, because the next line indexes the first element and must not run on an empty
    // list.
    ASSERT_EQ(starts.size(), 1u);
    const AnalyticsParameter* level = starts[0].Find("KWEL_Current_Level");
    ASSERT_NE(level, nullptr);
    // The level is sent as text and counts from 1. std::get throws if the parameter holds another
    // type, which would fail the test as well.
    EXPECT_EQ(std::get<std::string>(level->value), "7");
}

TEST_F(UIManagerTestFixture, ALevelAttemptReportsOneStartHoweverOftenPlayResumes) {
    MakeUi();
    SetLevel(1);
    // The first level's lessons pause play and resume it three times.
    for (int i = 0; i < 4; ++i) {
        // The first pass starts the attempt and the other three resume it without a completion or
        // failure in between, so only the first may be reported.
        Raise(GameState::Gameplay);
        Frames(2);
    }
    EXPECT_EQ(Reported("KWEL_LevelStart_V1"), 1u);
}

TEST_F(UIManagerTestFixture, TheRatingQuestionComesOnLevelThreeThenEveryFifthUntilRated) {
    struct Case {
        int level;
        int rateKey;
        bool asked;
    };
    // Levels 3, 8 and 13 are five apart and ask; 2 and 4, on either side of the first, do not. The
    // last case repeats level 3 with the key at 0, which means already rated.
    for (Case c : {Case{2, 1, false}, Case{3, 1, true}, Case{4, 1, false}, Case{8, 1, true},
                   Case{13, 1, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.rateKey ? "" : " rated"));
        Restart();
        PlayerPrefs::SetInt("RATE_KEY", c.rateKey);
        MakeAds();
        MakeUi();
        int asked = 0;
        AdController::reviewDialogMethod += [&] { ++asked; };
        SetLevel(c.level);
        Raise(GameState::Gameplay);
        Raise(GameState::Complete);
        // Waits for the button instead of a fixed time, because an interstitial stops the game's
        // clock on the way. The limit of 1200 frames, 20 s, makes a missing button fail the test
        // and not hang it.
        for (int i = 0; i < 1200 && !ActiveSelf(ui->nextButton); ++i)
            Frames(1);
        ASSERT_TRUE(ActiveSelf(ui->nextButton));
        EXPECT_EQ(asked, c.asked ? 1 : 0);
    }
}

TEST_F(UIManagerTestFixture, TheHintHandShowsOnceFromTwentyCoins) {
    struct Case {
        int coins;
        int firstTime;
        bool shown;
    };
    for (Case c : {Case{19, 0, false}, Case{20, 0, true}, Case{400, 1, false}}) {
        SCOPED_TRACE(c.coins);
        Restart();
        // Both values go in before MakeUi, as the hand is decided while the interface starts.
        PlayerPrefs::SetInt(CoinsManager::kCoinKey, c.coins);
        PlayerPrefs::SetInt(UIManager::kFirstTimeKey, c.firstTime);
        MakeUi();
        EXPECT_EQ(ActiveSelf(ui->Hand), c.shown);
        // Showing the hand turns the flag from 0 to 1. With 19 coins it stays 0, so the hint is
        // still due later; with the flag already 1 even 400 coins do not bring it back.
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kFirstTimeKey), c.shown ? 1 : c.firstTime);
        EXPECT_EQ(Application::targetFrameRate(), UIManager::kTargetFrameRate);
    }
}

// The first start in a run waits for the splash; every later one shows the short cover. Each
// hides only its own cover (the other hides itself in content).
TEST_F(UIManagerTestFixture, TheLoadingCoversTakeTheLongPathOnlyOncePerRun) {
    MakeAds();
    ASSERT_FALSE(ads->splashCounter);
    MakeUi(false, /*loadingCheck=*/false);
    // The interface marks the controller when it takes the long path. The mark lives on the
    // controller and not on the interface, so it outlasts a scene change.
    EXPECT_TRUE(ads->splashCounter);
    EXPECT_TRUE(Active(ui->splashLoadingScreen));
    EXPECT_TRUE(Active(ui->gameplayLoadingScreen));
    // The splash is due to go between the checks at 5.4 s and 5.55 s.
    Seconds(5.4f);
    EXPECT_TRUE(Active(ui->splashLoadingScreen));
    Seconds(0.15f);
    EXPECT_FALSE(Active(ui->splashLoadingScreen));
    EXPECT_TRUE(Active(ui->gameplayLoadingScreen));

    // The next scene start: the controller survives the load, the interface does not.
    ASSERT_TRUE(SceneManager::LoadSceneNow("FlowEmpty"));
    ASSERT_EQ(AdController::instance, ads);
    MakeUi(false, /*loadingCheck=*/false);
    // With the mark set, the short path hides the gameplay cover between 1.2 s and 1.3 s and
    // leaves the splash cover alone.
    Seconds(1.2f);
    EXPECT_TRUE(Active(ui->gameplayLoadingScreen));
    Seconds(0.1f);
    EXPECT_FALSE(Active(ui->gameplayLoadingScreen));
    EXPECT_TRUE(Active(ui->splashLoadingScreen));
}

TEST_F(UIManagerTestFixture, NoCoversWithTheCheckAndTheShortOneWithoutAnAdController) {
    MakeUi(false, /*loadingCheck=*/true);
    EXPECT_FALSE(Active(ui->splashLoadingScreen));
    EXPECT_FALSE(Active(ui->gameplayLoadingScreen));

    Restart();
    MakeUi(false, /*loadingCheck=*/false);
    // With no controller there is nothing to carry the mark, so even a first start takes the short
    // path.
    Seconds(1.3f);
    EXPECT_FALSE(Active(ui->gameplayLoadingScreen));
    EXPECT_TRUE(Active(ui->splashLoadingScreen));
}

// Every third completion in a row offers the special item and starts counting again 3 s
// later; the lizard scene counts but never offers.
TEST_F(UIManagerTestFixture, TheThirdOpenWorldCompletionOffersTheSpecialItem) {
    for (bool lizard : {false, true}) {
        SCOPED_TRACE(lizard);
        Restart();
        MakeUi(lizard);
        SetLevel(2);
        Raise(GameState::Gameplay);
        for (int run = 1; run <= 2; ++run) {
            // Set to 1 again on each pass, so that the 0 read after the state change shows the
            // completion cleared it.
            GalarySystem::GalaryManager::SetSpecialItemUnlock(1);
            Raise(GameState::CompleteOpenWorld);
            EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemUnlock(), 0);
            Seconds(1.6f);
            EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kLevelCounterKey), run);
            EXPECT_TRUE(Active(ui->openWorldCompletePanel));
            EXPECT_FALSE(Active(ui->specialPopUpItem));
        }
        GalarySystem::GalaryManager::SetSpecialItemUnlock(1);
        GalarySystem::GalaryManager::SetSpecialItemId(2);
        Raise(GameState::CompleteOpenWorld);
        EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemUnlock(), 0);
        EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemId(), 0);
        // By 1.35 s the third completion is counted and the offer is open. The counter must still
        // read 3 here, because the reset comes only with the decline button, 3 s after the offer.
        Seconds(1.35f);
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kLevelCounterKey), 3);
        EXPECT_EQ(Active(ui->specialPopUpItem), !lizard);
        Seconds(2.9f);
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kLevelCounterKey), 3);
        EXPECT_FALSE(Active(ui->noThankx));
        // Moves from 4.25 s to 4.45 s, past the moment when the decline button appears and the
        // counter returns to 0. In the lizard scene no offer runs, so the counter stays at 3.
        Seconds(0.2f);
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kLevelCounterKey), lizard ? 3 : 0);
        EXPECT_EQ(Active(ui->noThankx), !lizard);
        EXPECT_EQ(Reported("KWEL_LevelCleared_OpenWorld_V1"), 3u);
    }
}

// Declining skips the offered item; taking it (the gallery already moved the counter on) only
// closes the offer. Both end on the open-world panel.
TEST_F(UIManagerTestFixture, LeavingTheSpecialItemOfferShowsTheOpenWorldPanel) {
    for (bool declined : {true, false}) {
        SCOPED_TRACE(declined ? "declined" : "taken");
        Restart();
        MakeUi();
        // Opens the offer by hand, without playing three completions first, so only the two ways
        // of leaving it are tested.
        ui->specialPopUpItem->SetActive(true);
        PlayerPrefs::SetInt(UIManager::kTotalSpecialItemUnlockKey, 1);
        if (declined) {
            ui->CompletePanel();
        } else {
            ui->CloseSpecialItemOffer();
        }
        EXPECT_FALSE(Active(ui->specialPopUpItem));
        // Declining moves the unlock counter from 1 to 2. Taking must leave it at 1, since a
        // second step here would skip an item.
        EXPECT_EQ(PlayerPrefs::GetInt(UIManager::kTotalSpecialItemUnlockKey), declined ? 2 : 1);
        Seconds(0.25f);
        EXPECT_TRUE(Active(ui->openWorldCompletePanel));
        EXPECT_FALSE(Active(ui->homePanel));
    }
}

// The planet bar fills: the lizard pop-up replaces the interface, and its offer still plays
// out with the main canvas hidden.
TEST_F(UIManagerTestFixture, AFinishedPlanetOpensTheLizardOffer) {
    MakeAds();
    MakeUi();
    Raise(GameState::Gameplay);
    // Switched on by hand so that the check below can show the event hiding it.
    ui->nextButton->SetActive(true);
    Levelprogression::OnCompleteProgression.Invoke();
    EXPECT_TRUE(ui->switchButton);
    // Uses the button's own flag, because its parent canvas is hidden by now and Active would be
    // false in any case.
    EXPECT_FALSE(ActiveSelf(ui->nextButton));
    EXPECT_TRUE(Active(ui->popUpForLizardScene));
    EXPECT_FALSE(Active(ui->MainCanvus));
    EXPECT_EQ(ui->canvas->renderMode, RenderMode::ScreenSpaceCamera);
    // The decline button outside the canvas comes after 3 s, checked at 2.9 s and 3.1 s.
    Seconds(2.9f);
    EXPECT_FALSE(Active(ui->noThanksLizard));
    Seconds(0.2f);
    EXPECT_TRUE(Active(ui->noThanksLizard));

    const int coins = CoinsManager::Coins();
    ui->RewardedAdsOfLizard();
    EXPECT_FALSE(Active(ui->letsclaimButton));
    Seconds(0.35f);
    EXPECT_FALSE(Active(ui->letsPlayLizard));  // the game waits behind the ad
    // Long enough for the one-second ad to end, the reward to arrive and the delayed play button
    // to appear.
    Seconds(5.5f);
    EXPECT_EQ(Reported("Reward_Lizard"), 1u);
    EXPECT_TRUE(Active(ui->letsPlayLizard));
    EXPECT_EQ(CoinsManager::Coins(), coins);  // no upgrade manager: no price to pay out

    // With switchButton set by the finished planet, this brings up the lizard version of the next
    // button in place of the usual one.
    ui->ChangeButton();
    EXPECT_FALSE(ActiveSelf(ui->nextButton));
    EXPECT_TRUE(ActiveSelf(ui->nextButtonlizad));
}

TEST_F(UIManagerTestFixture, UpgradeOffersPayTheirPriceAfterTheAd) {
    struct Case {
        bool speed;  // the speed offer, else the form offer
        const char* event;
        int paid;
    };
    for (Case c :
         {Case{false, "Reward_Upgrade_Character", 30}, Case{true, "Reward_Upgrade_Speed", 15}}) {
        SCOPED_TRACE(c.event);
        Restart();
        GameObject::Create("Coins")->AddComponent<CoinsManager>();
        // The two prices differ, 15 for speed and 30 for form, so paying out the wrong one would
        // show in the balance.
        GameObject::Create("Upgrades")->AddComponent<UpgardeManager>()->speedPrice = 15;
        UpgardeManager::SetUpgardePrice(30);
        MakeAds();
        MakeUi();
        const int before = CoinsManager::Coins();
        if (c.speed) {
            ui->RewardedAdsCharacterSpeed();
        } else {
            ui->RewardedAdsCharacter();
        }
        EXPECT_EQ(CoinsManager::Coins(), before);  // nothing before the reward
        // Covers the one-second ad and leaves half a second for the reward to be paid.
        Seconds(1.5f);
        EXPECT_EQ(CoinsManager::Coins(), before + c.paid);
        EXPECT_EQ(Reported(c.event), 1u);
    }
}

TEST_F(UIManagerTestFixture, ADestroyedInterfaceLeavesNoInstanceBehind) {
    MakeUi(/*lizardScene=*/true);
    EXPECT_EQ(UIManager::instance.get(), ui);

    // Destruction takes effect as the frame runs, hence the single frame before the instance is
    // checked.
    Destroy(mainCanvas);
    Frames(1);
    EXPECT_FALSE(UIManager::instance);
    // The bus still reaches nobody: a late state change is harmless.
    Raise(GameState::Complete);
    // Runs beyond the 4.8 s of a full completion sequence, so any delayed step that still touched
    // the destroyed interface would come up here.
    Seconds(5.f);
}

TEST_F(UIManagerTestFixture, ThePrivacyButtonOpensTheConfiguredPage) {
    // The process id in the name keeps test processes running side by side from sharing the
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chitin-privacy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* body;
        const char* opened;  // null: nothing opened
    };
    // The second case needs its own raw-string delimiter, because its text contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    for (Case c : {Case{R"({"privacyPolicyUrl": "https://chitin.example/privacy"})",
                        "https://chitin.example/privacy"},
                   Case{R"j({"privacyPolicyUrl": "javascript:alert(1)"})j", nullptr},
                   Case{R"({"other": 1})", nullptr}, Case{"not json", nullptr}}) {
        SCOPED_TRACE(c.body);
        Restart();
        const std::filesystem::path file = dir / "privacy.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadFile reads it.
        std::ofstream(file) << c.body;
        EXPECT_EQ(PrivacyPolicyConfig::LoadFile(file, nullptr), c.opened != nullptr);
        MakeUi();
        ui->PrivacyButton();
        // Restart resets the application state, so the list holds only what this case opened.
        const auto& urls = Application::recordedUrls().opened;
        if (c.opened) {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0], c.opened);
        } else {
            EXPECT_TRUE(urls.empty());
        }
    }
    // The loaded setting is static and would otherwise carry over into later tests.
    PrivacyPolicyConfig::Unload();
    std::filesystem::remove_all(dir);
}

// The shipped setting is a page the system browser may open.
TEST(UIManagerContentTest, TheShippedPrivacyAddressIsValid) {
    std::vector<std::string> errors;
    EXPECT_TRUE(PrivacyPolicyConfig::Validate(
        std::filesystem::path(CHITIN_SOURCE_DIR) / "content/config/privacy.json", errors));
    // On failure the first message is printed. The condition guards front(), which must not be
    // called on an empty vector.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace

#pragma once
// The game scene's interface controller: turns the state bus into panel changes, shows the level
// number, hides the loading covers at start, paces the end-of-level screens with interstitials,
// and serves the interface's buttons. Track levels, the open world and the lizard scene share it.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class Text;
template <class T>
class TypeBuilder;

class UIManager : public Component {
public:
    static inline Ref<UIManager> instance;

    static constexpr const char* kFirstTimeKey = "FirstTime";
    static constexpr const char* kLevelCounterKey = "LevelCounter";
    static constexpr const char* kBanerCountKey = "BanerCount";
    // Keys of other features this interface reads or writes.
    static constexpr const char* kOneTimeKey = "OneTime";  // the boss's new-insect flag
    static constexpr const char* kTotalSpecialItemUnlockKey = "TotalSpecialItemUnlock";

    static constexpr int kHintHandCoins = 20;
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kLizardSceneIndex = 3;
    // The rating question comes on the complete screen of level 3, then every fifth level,
    // until the player has rated.
    static constexpr int kFirstRateLevel = 3;
    static constexpr int kRateEvery = 5;
    static constexpr int kGameSceneIndex = 2;
    static constexpr int kRaceSceneIndex = 4;
    static constexpr int kRaceOfferEvery = 5;    // levels between two race offers
    static constexpr int kSpecialItemEvery = 3;  // open-world completions per offer
    // Loading covers: a later scene start shows the short cover, the first one the splash.
    static constexpr float kGameplayCoverSeconds = 1.25f;
    static constexpr float kSplashCoverSeconds = 5.5f;
    // Level complete: before the interstitial, after it, after the panel, before the button.
    static constexpr float kCompleteDelay = 1.f;
    static constexpr float kAfterAdDelay = 0.3f;
    static constexpr float kAfterPanelDelay = 0.5f;
    static constexpr float kNoLevelDelay = 0.2f;
    static constexpr float kNextButtonDelay = 3.f;
    static constexpr float kFailDelay = 1.7f;
    static constexpr float kLizardFailDelay = 1.f;
    static constexpr float kOpenWorldDelay = 1.f;
    static constexpr float kSpecialItemOfferSeconds = 3.f;
    static constexpr float kOpenWorldPanelDelay = 0.2f;
    static constexpr float kLizardNoThanksDelay = 3.f;
    static constexpr float kButtonVolume = 0.5f;

    // Screens and panels.
    Ref<GameObject> homePanel;
    Ref<GameObject> gamplayPanel;
    Ref<GameObject> competePanel;
    Ref<GameObject> levelFailPanel;
    Ref<GameObject> openWorldCompletePanel;
    Ref<GameObject> homeOpenWorldPanel;
    Ref<GameObject> MainCanvus;
    Ref<Canvas> canvas;
    Ref<GameObject> newInsectPanel;
    Ref<GameObject> popUpForLizardScene;
    Ref<GameObject> specialPopUpItem;

    // Loading covers.
    Ref<GameObject> splashScreen;
    Ref<GameObject> gameplayLoadingScreen;
    Ref<GameObject> splashLoadingScreen;
    Ref<GameObject> OpenWorldSplashScreen;
    Ref<GameObject> RaceSplashScreen;  // not used

    // Buttons.
    Ref<GameObject> nextButton;
    Ref<GameObject> nextButtonlizad;
    Ref<GameObject> raceOfferButton;  // shown with the next button after every fifth level
    Ref<GameObject> noThanksLizard;
    Ref<GameObject> letsPlayLizard;
    Ref<GameObject> letsclaimButton;
    Ref<GameObject> noThankx;
    Ref<GameObject> revivNoThanks;  // not used

    // Lesson aids the tutorials show and hide.
    Ref<GameObject> cageTutorialPanel;
    Ref<GameObject> cageCircle;
    Ref<GameObject> boosterTutorialPanel;
    Ref<GameObject> boosterCircle;
    Ref<GameObject> hurdleTutorialPanel;
    Ref<GameObject> hurdleCircle;
    Ref<GameObject> Hand;  // the upgrade hint hand

    Ref<Text> levelNoText;
    Ref<Text> homeLevelNoText;  // the home screen's label: the level the tap will start
    Ref<ParticleSystem> particle;
    Ref<Image> progressionBar;  // the eating bar
    std::vector<Ref<GameObject>> endPointInsects;

    bool isLizardScene = false;
    bool isLoadingCheck = false;  // no loading covers at start

    // Run-time state.
    int levelNo = 0;  // stored counter + 1, set when play starts
    bool switchButton = false;

    // Kept for the layout; nothing reads them.
    Ref<Image> LevelCounterFiller;
    int buildNumber = 0;
    int activeSceneIndex = 0;
    std::string activeSceneName;
    bool isRewardedPlay = false;

    static int BanerCount();
    static void SetBanerCount(int value);

    // "Level " and the number with at least two digits: Level 01, Level 12, Level 105.
    static std::string LevelLabel(int level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ActivePanel(bool gameplay, bool home, bool complete, bool fail,
                     bool completeOpenWorld = false);

    // State handlers.
    void Home();
    void Gameplay();
    void OnLevelComplete();
    void OnCompleteOpenWorldLevel();
    void LevelFail();
    void LizardLevelFail();
    void ButtonStateChange();

    // Buttons.
    void TapToPlay();
    void RewardedAdsCharacter();
    void RewardedAdsCharacterSpeed();
    void RewardedAdsOfLizard();
    void OnClickLizardScene();
    void OnClickRaceScene();
    void OnClickOpenWorldBackButton();
    void ShowSplash();
    void CompletePanel();
    void ChangeButton();
    void PrivacyButton();
    void NewInsectPanel();
    void DisablePopPanel();
    // The special-item offer taken (its item is worn): the pop-up closes and the open-world
    // panel shows, with no item skipped.
    void CloseSpecialItemOffer();
    void PopUpLizardPanel();

    // Reward callbacks.
    void AddCashCharacterUpgrade();
    void AddCashSpeedUpgrade();
    void RewardedAdsLizard();

    static void Describe(TypeBuilder<UIManager>& t);

private:
    // The interface hides its own canvas for the pop-ups, and a routine dies with a hidden
    // owner, so the timed steps run on an object of their own that dies with this component.
    void Run(Routine routine);
    void HookUpgradeAdButtons();

    Routine HideAfter(Ref<GameObject> cover, float seconds);
    Routine LevelCompleteRoutine();
    Routine LevelFailRoutine();
    Routine LizardFailRoutine();
    Routine OpenWorldCompleteRoutine();
    Routine OpenWorldPanelStep();
    Routine LizardOfferRoutine();

    Ref<Component> routineHost_;
    // One start per attempt: a lesson's resume or a revive re-enters play, and every attempt
    // begins with a fresh scene.
    bool levelStartReported_ = false;
};

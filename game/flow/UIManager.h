#pragma once
// The game scene's interface controller: turns the state bus into panel changes, shows the level
// number, hides the loading covers at start, paces the end-of-level screens with interstitials,
// and serves the interface's buttons. Track levels, the open world and the lizard scene share it.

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
    bool isRewardedPlay = false;

    static int BanerCount();
    static void SetBanerCount(int value);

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
    void OnClickOpenWorldBackButton();
    void ShowSplash();
    void CompletePanel();
    void ChangeButton();
    void PrivacyButton();
    void NewInsectPanel();
    void DisablePopPanel();
    void PopUpLizardPanel();

    // Reward callbacks.
    void AddCashCharacterUpgrade();
    void AddCashSpeedUpgrade();
    void RewardedAdsLizard();

    static void Describe(TypeBuilder<UIManager>& t);

private:
    Routine LevelCompleteRoutine();
    Routine LevelFailRoutine();
    Routine LizardFailRoutine();
    Routine OpenWorldCompleteRoutine();
    Routine OpenWorldPanelStep();
    Routine LizardOfferRoutine();
};

/*
 * Plays the rating dialog, the waiting panel and the remove-ads purchase through their visible
 * effects: pause state, active objects, stored flags, log lines and review requests. For the
 * dialog, a diagnostic listener must exist first; the controller's review event then makes it open
 * a template, and button presses lead either back to the game or on to the store review. Time
 * scale, screen size and the ad flags are static and outlive a single case, so the fixture resets
 * them, and loops that need a clean engine call Engine::Reset followed by SetUp.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdsFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/IAPManager.h"
#include "game/ads/IOSRateMenuSupportManager.h"
#include "game/ads/NativeAndroidRateDialogListener.h"
#include "game/ads/PluginCallbacksTest.h"

namespace {

// The dialog as the game opens it: the diagnostic listener answers the controller's review
// request, and the buttons are pressed through the real hit test.
class RateDialogTest : public AdsFixture {
protected:
    // Also called by hand after Engine::Reset, so everything a case needs is rebuilt here. The ad
    // flags and time scale matter because earlier cases change them: a rated case leaves
    // resumeFromAds true, and an open dialog leaves the time scale at 0.
    void SetUp() override {
        AdsFixture::SetUp();
        Screen::RestoreDefaults();
        RegisterUiTypes(Registry::Get());
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&EventSystem::Instance());
        Time::timeScale = 1.f;
        AdConstants::resumeFromAds = false;
        AdConstants::IsAdWasShowing = false;
    }
    // A test may end with a dialog still open, so the time scale goes back to 1 here and the pause
    // cannot leak into the next test.
    void TearDown() override {
        AdsFixture::TearDown();
        Screen::RestoreDefaults();
        Time::timeScale = 1.f;
    }

    static AdController* MakeController() {
        AdController* c = GameObject::Create("AdController")->AddComponent<AdController>();
        Tick(0.5f);
        return c;
    }
    // The single frame lets the component start before anything is raised; a prompt raised with no
    // listener subscribed opens nothing.
    static void MakeListener() {
        GameObject::Create("PluginCallbacksTest")->AddComponent<PluginCallbacksTest>();
        Engine::Get().Tick(1.f / 60.f);
    }
    // Raises the controller's review request and lets the dialog start and lay out.
    static NativeAndroidRateDialogListener* Prompt() {
        // Returns null when no dialog opened, which callers use as the sign that the request was
        // ignored.
        AdController::reviewDialogMethod.Invoke();
        Engine::Get().Tick(1.f / 60.f);
        Engine::Get().Tick(1.f / 60.f);
        return FindObjectOfType<NativeAndroidRateDialogListener>();
    }
    // False means the object or its Button is missing, or the press was not accepted, as with a
    // button that is not interactable. The extra frame lets the click's effects, such as
    // destroying the dialog, happen before the caller looks.
    static bool Press(GameObject* go) {
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (!b) return false;
        bool clicked = bool(b->Press());
        Engine::Get().Tick(1.f / 60.f);
        return clicked;
    }
};

TEST_F(RateDialogTest, BothTemplatesLoadAndWireEveryField) {
    for (const char* name : {"PotraitNativeAndroidRateDialogMenu", "NativeAndroidRateDialogMenu"}) {
        SCOPED_TRACE(name);
        std::string error;
        Prefab p = Resources::Load(name, &error);
        ASSERT_TRUE(p) << error;
        GameObject* go = Instantiate(p);
        auto* d = go->GetComponent<NativeAndroidRateDialogListener>();
        ASSERT_NE(d, nullptr);
        // Two different sprites are needed, or a lit star could not be told from an unlit one.
        EXPECT_NE(d->passiveStar, d->activeStar);
        EXPECT_TRUE(d->title);
        ASSERT_TRUE(d->finalPanel);
        EXPECT_FALSE(d->finalPanel->activeSelf());
        EXPECT_TRUE(d->rateButton);
        EXPECT_TRUE(d->exitButton);
        EXPECT_NE(d->rateButton.get(), d->exitButton.get());
        // Stops here on a wrong count, because other tests index stars directly, up to stars[4].
        ASSERT_EQ(d->stars.size(), 5u);
        for (size_t i = 0; i < d->stars.size(); ++i) {
            ASSERT_TRUE(d->stars[i]) << i;
            // The listener reads a star's index from its object's name.
            EXPECT_EQ(d->stars[i]->gameObject()->name, std::to_string(i));
            EXPECT_NE(d->stars[i]->GetComponent<Button>(), nullptr) << i;
        }
        // Removed at once, so the first template is gone before the second one is loaded.
        DestroyImmediate(go);
    }
}

TEST_F(RateDialogTest, PromptPicksTheTemplateByOrientationAndPauses) {
    struct Case {
        int w, h;
        const char* root;
    };
    // The square 900 by 900 screen pins the tie: equal sides use the portrait template.
    for (const Case& c : {Case{720, 1280, "PotraitNativeAndroidRateDialogMenu"},
                          Case{1280, 720, "NativeAndroidRateDialogMenu"},
                          Case{900, 900, "PotraitNativeAndroidRateDialogMenu"}}) {
        SCOPED_TRACE(c.root);
        Screen::SetSize(c.w, c.h);
        MakeListener();
        // Clears earlier lines so that the log check below can only match this prompt.
        Debug::ClearRecorded();
        NativeAndroidRateDialogListener* d = Prompt();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(Logged("Rate event called"));
        EXPECT_NE(d->gameObject()->name.find(c.root), std::string::npos) << d->gameObject()->name;
        EXPECT_EQ(Time::timeScale, 0.f);
        EXPECT_EQ(d->title->text, "Enjoying " + Application::productName());
        EXPECT_FALSE(d->rateButton->interactable);
        // Rate stays dead until a star is chosen.
        EXPECT_FALSE(Press(d->rateButton->gameObject()));
        EXPECT_TRUE(FindObjectOfType<NativeAndroidRateDialogListener>());
        // The dialog is still open and the game paused at this point; the reset drops both the
        // scene and the registered systems, and SetUp then adds them again.
        Engine::Reset();
        SetUp();
    }
}

TEST_F(RateDialogTest, NoPromptOnceTheAppWasRated) {
    // A stored 0 under this key means already rated, so the listener neither logs, opens a dialog
    // nor pauses.
    PlayerPrefs::SetInt(AdConstants::RATE_KEY, 0);
    MakeListener();
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_FALSE(Logged("Rate event called"));
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(RateDialogTest, StarsLightUpToTheOneClickedAndHighOnesOfferTheStore) {
    MakeListener();
    NativeAndroidRateDialogListener* d = Prompt();
    ASSERT_NE(d, nullptr);
    // Re-choosing lower after higher must put stars back out; the panel, once shown, stays.
    struct Case {
        int star;
        bool panel;
    };
    // Star numbers are zero-based indices, and 3 is the first that opens the panel. The fourth
    // step goes from 3 down to 1: stars 0 and 1 stay lit, 2 to 4 go out, yet the panel remains.
    // The steps share one dialog, so their order matters.
    for (const Case& c :
         {Case{0, false}, Case{2, false}, Case{3, true}, Case{1, true}, Case{4, true}}) {
        SCOPED_TRACE(c.star);
        ASSERT_TRUE(Press(d->stars[size_t(c.star)]->gameObject()));
        EXPECT_EQ(d->index, c.star);
        for (size_t i = 0; i < d->stars.size(); ++i)
            EXPECT_EQ(d->stars[i]->sprite, int(i) <= c.star ? d->activeStar : d->passiveStar) << i;
        EXPECT_TRUE(d->rateButton->interactable);
        EXPECT_EQ(d->finalPanel->activeSelf(), c.panel);
        // Choosing a star does not resume the game; that is left to the closing buttons.
        EXPECT_EQ(Time::timeScale, 0.f);
    }
}

TEST_F(RateDialogTest, ClosingButtonsResumeTheGameAndOnlyAHighRatingAsksTheStore) {
    struct Case {
        int star;
        bool rate;  // else Later
        bool rated;
    };
    // Index 3 is the lowest rating that leads to the store. Index 2 with Rate just closes, and so
    // does index 4 with Later, which shows that both a high star and the Rate button are required.
    for (const Case& c : {Case{4, true, true}, Case{3, true, true}, Case{2, true, false},
                          Case{0, true, false}, Case{4, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "star " << c.star << (c.rate ? " rate" : " later"));
        // The controller makes the review request, so without it the count below would stay at 0
        // even for a high rating.
        MakeController();
        MakeListener();
        NativeAndroidRateDialogListener* d = Prompt();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Press(d->stars[size_t(c.star)]->gameObject()));
        GameObject* button = c.rate ? d->rateButton->gameObject() : d->exitButton->gameObject();
        ASSERT_TRUE(Press(button));
        Tick(0.5f);  // the review waits in real time, then the store answers a frame later
        EXPECT_EQ(FindObjectOfType<NativeAndroidRateDialogListener>(), nullptr);
        EXPECT_EQ(Time::timeScale, 1.f);
        EXPECT_EQ(AdConstants::shouldDisplayRateMenu(), !c.rated);
        // Set only when the store review was asked for; a plain close leaves it false.
        EXPECT_EQ(AdConstants::resumeFromAds, c.rated);
        EXPECT_EQ(Requests("review.request"), c.rated ? 1 : 0);
        // Rated: the next request opens nothing.
        EXPECT_EQ(Prompt() != nullptr, !c.rated);
        // For unrated rows the last Prompt has opened a second dialog and paused again, so the
        // next row needs a clean engine.
        Engine::Reset();
        SetUp();
    }
}

TEST_F(RateDialogTest, HighRatingWithoutAdControllerStillMarksTheAppRated) {
    MakeListener();
    NativeAndroidRateDialogListener* d = Prompt();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Press(d->stars[4]->gameObject()));
    ASSERT_TRUE(Press(d->rateButton->gameObject()));
    // The same wait as with a controller, so a late review request would have had time to show up
    // in the log.
    Tick(0.5f);
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_EQ(Requests("review.request"), 0);
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(RateDialogTest, DiagnosticListenerKeepsOneCopyAndLogsWhileEnabled) {
    MakeListener();
    PluginCallbacksTest* first = PluginCallbacksTest::instance;
    ASSERT_NE(first, nullptr);
    // A second listener must give way to the first: the static instance stays the same, and each
    // event below is logged once rather than twice.
    MakeListener();
    Tick(0.1f);
    EXPECT_EQ(PluginCallbacksTest::instance, first);

    Debug::ClearRecorded();
    AdController::gaveRewardMethod.Invoke();
    AdController::cancelRewardedAdMethod.Invoke();
    AdController::noRewardedVideoMethod.Invoke();
    // The destroyed copy must not have subscribed as well.
    EXPECT_EQ(CountLogged("========== Earned Reward ================="), 1);
    EXPECT_EQ(CountLogged("========== Cancel Reward ================="), 1);
    EXPECT_EQ(CountLogged("========== No Rewards ================="), 1);

    // Deactivating the object has to silence its subscriptions too, so the reward event logs
    // nothing and a prompt opens no dialog.
    first->gameObject()->SetActive(false);
    Debug::ClearRecorded();
    AdController::gaveRewardMethod.Invoke();
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_FALSE(Logged("Earned Reward"));
    EXPECT_FALSE(Logged("Rate event called"));
}

// The waiting panel: a loading line, then OK after about 0.83 s of real time, paused all along.
TEST_F(RateDialogTest, WaitingPanelShowsOkAfterItsTimerAndResumesOnOk) {
    GameObject* panel = GameObject::Create("IOSRateMenu");
    auto* loading = GameObject::Create("Loading")->AddComponent<Text>();
    auto* ok = GameObject::Create("Ok")->AddComponent<Text>();
    loading->transform()->SetParent(panel->transform(), false);
    ok->transform()->SetParent(panel->transform(), false);
    auto* m = panel->AddComponent<IOSRateMenuSupportManager>();
    // The texts are assigned after AddComponent but before the first frame, so the panel must not
    // need them while it is being added.
    m->txt_Loading = loading;
    m->txt_Ok = ok;

    // A fine step keeps the timer check tight. One frame plus 0.78 s is 0.79 s, still short of
    // about 0.83 s; another 0.1 s gives 0.89 s, which is past it.
    const float dt = 1.f / 100.f;
    Engine::Get().Tick(dt);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(ok->gameObject()->activeSelf());

    Time::timeScale = 1.f;  // something else resuming must not unpause the panel
    Tick(0.78f, dt);
    // The panel has set the scale back to 0 by itself, and its timer still advances because it
    // does not depend on scaled time.
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(ok->gameObject()->activeSelf());
    Tick(0.1f, dt);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_TRUE(ok->gameObject()->activeSelf());

    m->OnOkClicked();
    Engine::Get().Tick(dt);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(FindObjectOfType<IOSRateMenuSupportManager>(), nullptr);
}

TEST_F(RateDialogTest, WaitingPanelWithoutTextsStillCloses) {
    auto* m = GameObject::Create("IOSRateMenu")->AddComponent<IOSRateMenuSupportManager>();
    // One second runs past the timer, so the switch from loading to OK is also exercised with both
    // texts unset.
    Tick(1.f);
    EXPECT_EQ(Time::timeScale, 0.f);
    m->OnOkClicked();
    Engine::Get().Tick(1.f / 60.f);
    EXPECT_EQ(Time::timeScale, 1.f);
}

class IAPManagerTest : public AdsFixture {};

TEST_F(IAPManagerTest, RemoveAdsStoresTheFlagAndHidesTheButtonFiveSecondsLater) {
    AdController* c = GameObject::Create("AdController")->AddComponent<AdController>();
    Tick(0.5f);
    GameObject* button = GameObject::Create("RemoveAds");
    auto* iap = GameObject::Create("IAP")->AddComponent<IAPManager>();
    iap->iAPButton = button;
    Tick(0.1f);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(c->isAdsPurchased());

    iap->RemoveAds();
    EXPECT_EQ(IAPManager::NoAds(), 1);
    EXPECT_TRUE(c->isAdsPurchased());
    // Brackets the five-second delay: the button is still there at 4.8 s and gone at 5.1 s. The
    // stored flag, by contrast, changes at once.
    Tick(4.8f);
    EXPECT_TRUE(button->activeSelf());
    Tick(0.3f);
    EXPECT_FALSE(button->activeSelf());
    // Interstitials still follow the ads switch, not the purchase.
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
}

TEST_F(IAPManagerTest, StartHidesTheButtonOnlyWhenAlreadyPurchased) {
    // Only the exact value 1 counts as purchased, so a stored 2 leaves the button visible just as
    // 0 does.
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE(stored);
        IAPManager::SetNoAds(stored);
        GameObject* button = GameObject::Create("RemoveAds");
        auto* iap = GameObject::Create("IAP")->AddComponent<IAPManager>();
        iap->iAPButton = button;
        Engine::Get().Tick(1.f / 60.f);  // no ad controller: the banner step is skipped
        EXPECT_EQ(button->activeSelf(), stored != 1);
        Engine::Reset();
        SetUp();
    }
}

TEST_F(IAPManagerTest, RemoveAdsWithoutButtonOrControllerIsSafe) {
    auto* iap = GameObject::Create("IAP")->AddComponent<IAPManager>();
    iap->RemoveAds();
    // Six seconds outlasts the five-second delay, so the hiding step comes due with no button
    // assigned, and the flag must still be stored.
    Tick(6.f);
    EXPECT_EQ(IAPManager::NoAds(), 1);
}

}  // namespace

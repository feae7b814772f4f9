/*
 * Drives SceneLoad through buttons and direct calls, and counts through the sceneLoaded event how
 * often the scene FlowEmpty arrives. A reload switches the interface panels at once but loads only
 * after a delay, so the tests check panels immediately and run frames before checking loads.
 * Repeated requests during that delay must end in a single load.
 */
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GalaryManager.h"
#include "game/flow/SceneLoad.h"
#include "game/flow/SoundManager.h"
#include "game/flow/UIManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

struct SceneLoadTest : FlowTest {
    int loads = 0;
    // The event is static and the handler captures this fixture, so the token is needed to
    // unsubscribe before the fixture is gone.
    Event<Scene&, LoadSceneMode>::Token token = 0;
    GameObject* canvas = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        token = SceneManager::sceneLoaded += [this](Scene& s, LoadSceneMode) {
            if (s.name == "FlowEmpty") ++loads;
        };
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->Apply();
    }
    void TearDown() override {
        // Unsubscribed before the base teardown, so nothing done there can reach this handler.
        SceneManager::sceneLoaded -= token;
        FlowTest::TearDown();
    }

    // Buttons are 160 wide, so two placed 200 apart leave a gap of 40 and do not cover each other.
    Button* MakeButton(const char* name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {160.f, 80.f};
        rt->SetAnchoredPosition({x, 0.f});
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }

    // The interface whose panels a reload hides and shows; any may be null.
    UIManager* MakeUi(bool lizard, GameObject* splash, GameObject* mainCanvus,
                      GameObject* newInsect, GameObject* popUp) {
        auto* ui = GameObject::Create("UI")->AddComponent<UIManager>();
        ui->isLizardScene = lizard;
        ui->OpenWorldSplashScreen = splash;
        ui->MainCanvus = mainCanvus;
        ui->newInsectPanel = newInsect;
        ui->popUpForLizardScene = popUp;
        return ui;
    }

    SceneLoad* MakeLoader() {
        auto* s = GameObject::Create("SceneLoad")->AddComponent<SceneLoad>();
        s->sceneName = "FlowEmpty";
        return s;
    }
};

TEST_F(SceneLoadTest, TwoPressesWithinTheDelayLoadOnceAndOnlyAfterRealTime) {
    SceneLoad* loader = MakeLoader();
    Button* next = MakeButton("Next", -200.f);
    Button* noThanks = MakeButton("NoThanks", 0.f);
    loader->nextbutton = next;
    loader->noThanksbutton = noThanks;  // no claim button: the absent one is skipped
    // The loader does not wire its buttons in this test; it holds them so that one press can
    // disable both.
    next->onClick += [loader] { loader->ReloadScene(); };
    noThanks->onClick += [loader] { loader->ReloadScene(); };
    Frames(1);

    EXPECT_EQ(next->Press().result, EventSystem::ClickResult::Clicked);
    EXPECT_FALSE(next->interactable);
    EXPECT_FALSE(noThanks->interactable);
    EXPECT_EQ(next->Press().result, EventSystem::ClickResult::NotInteractable);
    EXPECT_EQ(noThanks->Press().result, EventSystem::ClickResult::NotInteractable);

    // The wait is in real time: a paused game still moves on.
    Time::timeScale = 0.f;
    // Half a second falls just short of the reload's 0.51 s. The next 30 frames pass that limit,
    // and the last 30 show that no second load follows.
    Frames(30);  // 0.5 s
    EXPECT_EQ(loads, 0);
    Frames(30);
    EXPECT_EQ(loads, 1);
    Frames(30);
    EXPECT_EQ(loads, 1);
}

TEST_F(SceneLoadTest, AnEmptyNameReloadsTheActiveSceneAndRepeatedCallsLoadOnce) {
    SceneManager::LoadSceneNow("FlowEmpty");
    // The direct load above also raises sceneLoaded and has been counted already.
    loads = 0;
    auto* loader = GameObject::Create("SceneLoad")->AddComponent<SceneLoad>();
    loader->ReloadScene();
    loader->ReloadScene();  // no buttons to disable: the handler itself keeps the second out
    // The empty name is filled in by the call itself, before the delayed load takes place.
    EXPECT_EQ(loader->sceneName, "FlowEmpty");
    Frames(60);
    EXPECT_EQ(loads, 1);
}

TEST_F(SceneLoadTest, HidesTheGamePanelsByScene) {
    struct Case {
        bool lizard;
        bool newInsect, splash, mainCanvus, popUp;  // active afterwards
    };
    for (const Case& c :
         {Case{false, false, true, false, false}, Case{true, true, true, true, true}}) {
        SCOPED_TRACE(c.lizard ? "lizard scene" : "track scene");
        GameObject* newInsect = GameObject::Create("NewInsect");
        GameObject* splash = GameObject::Create("Splash");
        GameObject* mainCanvus = GameObject::Create("Main");
        GameObject* popUp = GameObject::Create("PopUp");
        // The other panels start active. In the lizard case all four must end active, so the
        // splash is the only one that changes.
        splash->SetActive(false);
        UIManager* ui = MakeUi(c.lizard, splash, mainCanvus, newInsect, popUp);
        MakeLoader()->ReloadScene();
        // Checked without running a frame, because the panels switch inside the call while the
        // load still waits.
        EXPECT_EQ(newInsect->activeSelf(), c.newInsect);
        EXPECT_EQ(splash->activeSelf(), c.splash);
        EXPECT_EQ(mainCanvus->activeSelf(), c.mainCanvus);
        EXPECT_EQ(popUp->activeSelf(), c.popUp);
        Destroy(ui->gameObject());
        // Lets the old UIManager go before the next case creates its own. One frame is far shorter
        // than the reload delay, so no scene load comes between the cases.
        Frames(1);
    }
}

TEST_F(SceneLoadTest, BackToOpenWorldShowsTheSplashAndTheLizardReloadResetsTheSpecialItem) {
    GameObject* splash = GameObject::Create("Splash");
    GameObject* mainCanvus = GameObject::Create("Main");
    GameObject* newInsect = GameObject::Create("NewInsect");
    splash->SetActive(false);
    MakeUi(false, splash, mainCanvus, newInsect, nullptr);
    MakeLoader()->BackToOpenWorldArea();
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(mainCanvus->activeSelf());
    EXPECT_TRUE(newInsect->activeSelf());  // only the full reload hides it

    // No gallery in this scene: the stored item comes off all the same.
    GalarySystem::GalaryManager::SetSpecialItemUnlock(1);
    GalarySystem::GalaryManager::SetSpecialItemId(3);
    MakeLoader()->ReloadSceneLizard();
    // Both stored values are already cleared when the call returns, without waiting for the
    // reload.
    EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemUnlock(), 0);
    EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemId(), 0);
}

TEST_F(SceneLoadTest, AdButtonsClickThenReloadAfterTheirOwnWait) {
    GameObject* sound = GameObject::Create("Sound");
    // Inactive until its audio source is assigned, so the manager wakes with the field filled.
    sound->SetActive(false);
    auto* manager = sound->AddComponent<SoundManager>();
    manager->sFXSoundSource = sound->AddComponent<AudioSource>();
    sound->SetActive(true);

    MakeLoader()->AdPlusReload();
    Frames(1);
    ASSERT_EQ(AudioSystem::Instance().recording().Count(manager->buttonClip), 1);
    EXPECT_FLOAT_EQ(AudioSystem::Instance().recording().played().back().volume, 0.5f);
    // 41 frames make about 0.68 s, below the combined 0.81 s; the 40 after that bring it to 1.35
    // s, enough for the load.
    Frames(40);  // 0.3 s of game time, then the reload's 0.51 s: not yet
    EXPECT_EQ(loads, 0);
    Frames(40);
    EXPECT_EQ(loads, 1);
}

TEST_F(SceneLoadTest, LoadSceneNeedsAName) {
    auto* loader = GameObject::Create("SceneLoad")->AddComponent<SceneLoad>();
    // An empty name does nothing here, unlike in ReloadScene, which falls back to the active
    // scene. The refused call does not block the loader, so the same one works once it has a name.
    loader->LoadScene();
    Frames(30);
    EXPECT_EQ(loads, 0);
    loader->sceneName = "FlowEmpty";
    loader->LoadScene();
    // Half a second is enough for LoadScene, though it would be too short for ReloadScene's delay.
    Frames(30);
    EXPECT_EQ(loads, 1);
}

}  // namespace

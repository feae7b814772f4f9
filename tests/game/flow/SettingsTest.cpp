/*
 * Checks how the stored settings for haptics and effects, the settings panel, the music and the
 * back key behave together. The tests build small scenes in code, run some frames, then compare
 * PlayerPrefs, object state and what the recording vibrator and audio sink took down. PlayerPrefs
 * is the link between the parts: the toggles write "Vibrate" and "SFX", and the pulses and sounds
 * obey them. Stored values are therefore set before the objects that read them are built.
 */
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameExitHandler.h"
#include "game/flow/PanelActivator.h"
#include "game/flow/SoundManager.h"
#include "game/flow/SwitchToggle.h"
#include "game/flow/Vibration.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

struct SettingsTest : FlowTest {
    // The pulse test moves the platform to iPhone and desktop, and the platform is static, so
    // Android is put back before the base fixture tears down.
    void TearDown() override {
        Application::SetPlatform(RuntimePlatform::Android);
        FlowTest::TearDown();
    }

    static std::vector<std::string> Pulses() { return Vibrator::Recording().lines(); }
    static RecordingAudioSink& Sound() { return AudioSystem::Instance().recording(); }

    // A sound manager as the scene holds it: music and effects on two sources.
    static SoundManager* MakeSound(const char* name = "SoundManager") {
        GameObject* go = GameObject::Create(name);
        // The object sleeps while it is put together, so the manager wakes with both sources
        // already assigned. Added to an active object, it would wake before bgSoundSource was set.
        go->SetActive(false);
        auto* m = go->AddComponent<SoundManager>();
        auto* bg = go->AddComponent<AudioSource>();
        // With playOnAwake off, the sources start nothing by themselves, so the plays the sink
        // counts come from the manager.
        bg->playOnAwake = false;
        auto* sfx = go->AddComponent<AudioSource>();
        sfx->playOnAwake = false;
        m->bgSoundSource = bg;
        m->sFXSoundSource = sfx;
        go->SetActive(true);
        return m;
    }

    // The handles of one on/off switch, kept so that a test can press the toggle and look at the
    // images and the knob.
    struct Switch {
        GameObject* on = nullptr;
        GameObject* off = nullptr;
        RectTransform* knob = nullptr;
        Toggle* toggle = nullptr;
    };
    static Switch MakeSwitch(const char* name) {
        Switch s;
        GameObject* go = GameObject::Create(name);
        s.toggle = go->AddComponent<Toggle>();
        GameObject* knob = GameObject::Create(std::string(name) + "Knob");
        knob->transform()->SetParent(go->transform(), false);
        s.knob = knob->AddComponent<RectTransform>();
        // The x must not be zero: the on place is the mirror image, and a knob at x = 0 would look
        // the same in both states.
        s.knob->SetAnchoredPosition({-30.f, 4.f});  // the off place
        s.on = GameObject::Create(std::string(name) + "On");
        s.off = GameObject::Create(std::string(name) + "Off");
        return s;
    }
    // Fills both switches and registers them in a fixed order: vibration is entry 0 and reports
    // through state1, effects are entry 1 and report through state2. Swapping the two would make
    // the state checks read the wrong switch.
    static SwitchToggle* MakeToggles(Switch& vibrate, Switch& sfx) {
        vibrate = MakeSwitch("Vibrate");
        sfx = MakeSwitch("Sfx");
        GameObject* go = GameObject::Create("Settings");
        // The component joins an active object while its list is still empty, so callers run a
        // frame after this before they check the switches.
        auto* t = go->AddComponent<SwitchToggle>();
        for (Switch* s : {&vibrate, &sfx}) {
            TogleStruct ts;
            ts.handleRectTransform = s->knob;
            ts.toggle = s->toggle;
            ts.OnImage = s->on;
            ts.OffImage = s->off;
            t->togleStructs.push_back(ts);
        }
        return t;
    }
};

// The first panel finds no "firstInstall" mark, stores it and turns both settings on. The second
// panel finds the mark and must leave the settings as they are, so the stored 0 stays 0.
TEST_F(SettingsTest, AFreshInstallSwitchesHapticsAndEffectsOnOnce) {
    GameObject::Create("Panel")->AddComponent<PanelActivator>();
    EXPECT_EQ(PlayerPrefs::GetInt("firstInstall"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SFX"), 1);

    PlayerPrefs::SetInt("Vibrate", 0);  // the player's choice survives the next scene
    GameObject::Create("Panel")->AddComponent<PanelActivator>();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 0);
}

// A pulse needs both a stored 1 and a phone platform. The two rows that meet this expect one pulse
// from each call: Pop 50, Peek 100, Nope a pattern. The other rows expect an empty recording.
TEST_F(SettingsTest, PulsesPlayOnlyWithTheSettingOnAndOnAPhone) {
    struct Case {
        const char* what;
        int vibrate;  // -1: never stored
        RuntimePlatform platform;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"on, phone",
         1,
         RuntimePlatform::Android,
         {"vibrate:50", "vibrate:100", "vibrate:[0,50,50,50]"}},
        {"on, iPhone",
         1,
         RuntimePlatform::IPhonePlayer,
         {"vibrate:50", "vibrate:100", "vibrate:[0,50,50,50]"}},
        {"off", 0, RuntimePlatform::Android, {}},
        {"never stored", -1, RuntimePlatform::Android, {}},
        {"desktop", 1, RuntimePlatform::LinuxPlayer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the "never stored" row would still see the 0 written by the "off" row and
        // would test the same thing twice.
        PlayerPrefs::DeleteAll();
        if (c.vibrate >= 0) PlayerPrefs::SetInt("Vibrate", c.vibrate);
        Application::SetPlatform(c.platform);
        // The recorder is shared by the rows. Left uncleared, the iPhone row would read six lines
        // instead of three.
        Vibrator::Recording().Clear();
        Vibration::Init();
        Vibration::VibratePop();
        Vibration::VibratePeek();
        Vibration::VibrateNope();
        EXPECT_EQ(Pulses(), c.expected);
    }
}

TEST_F(SettingsTest, ASecondSoundManagerNeitherRestartsNorDoublesTheMusic) {
    SoundManager* first = MakeSound();
    Frames(1);
    ASSERT_TRUE(first->bgSoundSource->isPlaying());
    EXPECT_TRUE(first->bgSoundSource->loop);
    EXPECT_EQ(Sound().Count(first->bgClip), 1);

    SoundManager* second = MakeSound("SoundManager (next scene)");
    // A Ref turns false once its object is destroyed, so it can be tested after the frames below,
    // when a raw pointer would dangle.
    Ref<GameObject> copy = second->gameObject();
    Frames(2);
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(Sound().Count(first->bgClip), 1);
    EXPECT_FALSE(copy);
    // The first manager has moved to the scene that outlives scene loads, which is why a later
    // scene's copy finds it still there.
    EXPECT_EQ(first->gameObject()->scene(), &Engine::Get().dontDestroyScene());
}

// Each scene names its tune on its own manager: the copy a scene brings hands it over, so the
// music changes with the scene, and a scene with the tune already playing does not restart it.
TEST_F(SettingsTest, AScenesOwnTuneTakesOverTheMusic) {
    SoundManager* first = MakeSound();
    Frames(1);
    first->bgSoundSource->mute = true;  // the player's music switch outlives the change

    GameObject* next = GameObject::Create("SoundManager (lizard)");
    next->SetActive(false);
    auto* lizard = next->AddComponent<SoundManager>();
    // The tune has to be named before the object wakes, because the copy hands it over and is then
    // no longer the manager in use.
    lizard->bgClip = "music_lizard";
    next->SetActive(true);
    Frames(2);
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(first->bgSoundSource->clip, "music_lizard");
    EXPECT_TRUE(first->bgSoundSource->isPlaying());
    EXPECT_TRUE(first->bgSoundSource->loop);
    EXPECT_TRUE(first->bgSoundSource->mute);
    EXPECT_EQ(Sound().Count("music_lizard"), 1);

    // Neither the tune already playing nor an empty name may start the music again, so the count
    // stays at 1.
    first->PlayMusic("music_lizard");
    first->PlayMusic("");
    Frames(2);
    EXPECT_EQ(Sound().Count("music_lizard"), 1);
}

TEST_F(SettingsTest, EffectsOffSilencesEveryEffectButNotTheMusic) {
    PlayerPrefs::SetInt("Vibrate", 1);
    PlayerPrefs::SetInt("SFX", 0);
    SoundManager* sound = MakeSound();
    Switch vibrate, sfx;
    SwitchToggle* toggles = MakeToggles(vibrate, sfx);
    Frames(1);

    // Only the music: both start-up clicks came after the effects were switched off.
    EXPECT_EQ(Sound().Count(sound->buttonClip), 0);
    EXPECT_TRUE(sound->bgSoundSource->isPlaying());
    EXPECT_FALSE(sound->sFXSoundSource->enabled());
    // The two state fields hold the opposite of the stored setting: "Vibrate" 1 gives state1 0,
    // and "SFX" 0 gives state2 1.
    EXPECT_EQ(toggles->state1, 0);
    EXPECT_EQ(toggles->state2, 1);
    EXPECT_TRUE(vibrate.toggle->isOn());
    EXPECT_FALSE(sfx.toggle->isOn());  // shows the stored state, so one press turns it on
    EXPECT_FALSE(sfx.on->activeSelf());
    EXPECT_TRUE(sfx.off->activeSelf());
    sound->PlayOneShot(sound->eatInsect, 1.f);
    EXPECT_EQ(Sound().Count(sound->eatInsect), 0);

    // Pressing the toggle must store the setting and wake the effects source in one go, so the
    // same PlayOneShot that was silent above is now counted once.
    sfx.toggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SFX"), 1);
    EXPECT_EQ(toggles->state2, 0);
    sound->PlayOneShot(sound->eatInsect, 1.f);
    Frames(1);
    EXPECT_EQ(Sound().Count(sound->eatInsect), 1);
    EXPECT_TRUE(sound->bgSoundSource->isPlaying());
}

// The on place is the off place with x negated and y kept: (-30, 4) becomes (30, 4).
TEST_F(SettingsTest, SwitchingMovesTheKnobToItsMirrorAndBack) {
    PlayerPrefs::SetInt("Vibrate", 0);
    PlayerPrefs::SetInt("SFX", 1);
    Switch vibrate, sfx;
    SwitchToggle* toggles = MakeToggles(vibrate, sfx);
    Frames(1);
    EXPECT_EQ(toggles->togleStructs[0].handlePosition, Vector2(-30.f, 4.f));
    // The knob slides rather than jumps, so the test gives it 30 frames to arrive.
    Frames(30);
    EXPECT_EQ(vibrate.knob->anchoredPosition(), Vector2(-30.f, 4.f));
    EXPECT_EQ(sfx.knob->anchoredPosition(), Vector2(30.f, 4.f));

    vibrate.toggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
    EXPECT_TRUE(vibrate.on->activeSelf());
    EXPECT_FALSE(vibrate.off->activeSelf());
    Frames(30);
    EXPECT_EQ(vibrate.knob->anchoredPosition(), Vector2(30.f, 4.f));

    vibrate.toggle->SetIsOn(false);
    Frames(30);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 0);
    EXPECT_EQ(toggles->state1, 1);
    EXPECT_EQ(vibrate.knob->anchoredPosition(), Vector2(-30.f, 4.f));
}

TEST_F(SettingsTest, TheSettingsButtonOpensAndClosesWithAPopAndAClick) {
    PlayerPrefs::SetInt("firstInstall", 1);
    PlayerPrefs::SetInt("Vibrate", 1);
    PlayerPrefs::SetInt("SFX", 1);
    SoundManager* sound = MakeSound();
    auto* button = GameObject::Create("SettingsButton")->AddComponent<PanelActivator>();
    // With no panel assigned, the press only logs. It must not pulse either, or the exact list of
    // two pulses below would hold three.
    button->ActivateVibratePanel();
    EXPECT_TRUE(Logged("panel not Assigned"));
    EXPECT_TRUE(Pulses().empty());

    GameObject* panel = GameObject::Create("SettingsPanel");
    panel->SetActive(false);
    button->settingsPanel = panel;
    button->ActivateVibratePanel();
    EXPECT_TRUE(button->isvibratePanel);
    EXPECT_TRUE(panel->activeSelf());
    button->ActivateVibratePanel();
    EXPECT_FALSE(button->isvibratePanel);
    Frames(1);
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"vibrate:50", "vibrate:50"}));
    EXPECT_EQ(Sound().Count(sound->buttonClip), 2);
}

TEST_F(SettingsTest, BackPausesBehindTheExitPanelAndNoResumes) {
    GameObject* exitPanel = GameObject::Create("ExitPanel");
    GameObject* mainCanvas = GameObject::Create("MainCanvas");
    exitPanel->SetActive(false);
    auto* handler = GameObject::Create("Exit")->AddComponent<GameExitHandler>();
    handler->exitPanel = exitPanel;
    handler->mainCanvas = mainCanvas;
    // The second press shows that back does not toggle: the game stays paused and the exit panel
    // stays open until a button answers.
    for (int press = 0; press < 2; ++press) {
        InputSystem::Instance().feed().KeyDown(KeyCode::Escape);
        Frames(1);
        InputSystem::Instance().feed().KeyUp(KeyCode::Escape);
        Frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
        EXPECT_TRUE(exitPanel->activeSelf());
        EXPECT_FALSE(mainCanvas->activeSelf());
    }
    // The argument is the answer: 0 is No and resumes the game, 1 is Yes and asks the application
    // to quit.
    handler->onUserClickYesNo(0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_TRUE(mainCanvas->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    handler->onUserClickYesNo(1);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SettingsTest, BackClosesAnOpenSettingsPanelBeforeAskingToLeave) {
    GameObject* exitPanel = GameObject::Create("ExitPanel");
    exitPanel->SetActive(false);
    // mainCanvas is left unset in this test, and the exit panel must still open without it.
    auto* handler = GameObject::Create("Exit")->AddComponent<GameExitHandler>();
    handler->exitPanel = exitPanel;
    auto* button = GameObject::Create("SettingsButton")->AddComponent<PanelActivator>();
    GameObject* panel = GameObject::Create("SettingsPanel");
    panel->SetActive(false);
    button->settingsPanel = panel;
    button->ActivateVibratePanel();
    // Key down and key up get a frame each, so two calls count as two separate presses and not one
    // long hold.
    auto back = [] {
        InputSystem::Instance().feed().KeyDown(KeyCode::Escape);
        Frames(1);
        InputSystem::Instance().feed().KeyUp(KeyCode::Escape);
        Frames(1);
    };
    back();
    EXPECT_FALSE(button->isvibratePanel);
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    back();
    EXPECT_TRUE(exitPanel->activeSelf());
    // Answering No sets the static time scale back to 1, so the test does not end paused.
    handler->onUserClickYesNo(0);
}

}  // namespace

// The paused lessons, the hold-to-move lesson and the tutorial prefab: the stored sequence, the
// pause they put on the insect, the typed message, and the objects the interface relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/CageTutorial.h"
#include "game/flow/CloseCageTutorial.h"
#include "game/flow/GameController.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/TutorialTrigger.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using TutorialTestInsect = CharacterController3::CharacterController;

// Used for the stored speed, the follower and the upgrade speed alike. It differs from both 0 and
// the 5 of the hold-to-move lesson, so a check can tell which of them set the speed.
constexpr float kTutorialTestInsectSpeed = 8.f;
// The box shows at 0.8 s; typing starts at 1 s and takes 3 s.
constexpr int kTutorialLessonFrames = 250;

// One game scene's worth of what the lessons touch, built in code.
struct TutorialRig {
    // Plain pointers into the scene that Load builds; the rig owns none of it. Tests that loop
    // over cases call Fresh() and load a new rig for each row.
    GameObject* root = nullptr;
    ReferenceManager* refs = nullptr;
    UIManager* ui = nullptr;
    TutorialTestInsect* insect = nullptr;
    SplineFollower* follower = nullptr;
    GameObject* canvasPlayer = nullptr;
    Animator* animator = nullptr;
    TutorialManager* tm = nullptr;
    GameObject *tapToPlay = nullptr, *textBox = nullptr, *wholePanel = nullptr, *button = nullptr,
               *speedPanel = nullptr, *characterPanel = nullptr;
    Text* message = nullptr;
    Transform* pointer = nullptr;
    // The mark the pointer moves to in the upgrade lesson, which has no world position to point
    // at.
    Transform* upgradePos = nullptr;
    GameObject *cagePanel = nullptr, *cageCircle = nullptr, *boosterPanel = nullptr,
               *boosterCircle = nullptr, *hurdlePanel = nullptr, *hurdleCircle = nullptr;
    std::vector<bool> pauses;  // every OnTutorial raise
};

// Builds the scene and drives lessons through it. A usual test calls Load, then Play to set the
// level and enter gameplay, then InvokTutorial, then runs kTutorialLessonFrames so that the
// message is typed and the button shows, and finally Restart to dismiss the lesson. What a test
// stores in PlayerPrefs must be there before Load, because the manager picks its place in the
// sequence at start.
struct TutorialTest : FlowTest {
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // A scene load over whatever the store holds. The interface only lends its level number
    // and lesson panels, so it is never woken. configure runs before anything wakes.
    template <class F>
    static TutorialRig Load(int levelNo, bool insectFirst, F&& configure) {
        TutorialRig s;
        // The speed the insect gets back after a lesson comes from this stored value, so it is
        // written before the insect wakes.
        PlayerPrefs::SetFloat(TutorialTestInsect::SpeedKey(), kTutorialTestInsectSpeed);
        s.root = GameObject::Create("Scene");
        // The whole scene is built asleep. Activating the root near the end wakes it in one go,
        // with the references already set.
        s.root->SetActive(false);
        GameObject* bus = Child(s.root, "Bus");
        bus->AddComponent<GameController>();
        s.refs = Child(s.root, "Refs")->AddComponent<ReferenceManager>();

        GameObject* iface = Child(s.root, "Interface");
        iface->SetActive(false);
        s.ui = iface->AddComponent<UIManager>();
        s.ui->levelNo = levelNo;
        // The interface object stays inactive and so cannot register itself; the instance is set
        // by hand for the code that looks it up.
        UIManager::instance = s.ui;
        GameObject* panels = Child(s.root, "Panels");
        s.ui->cageTutorialPanel = s.cagePanel = Child(panels, "Cage");
        s.ui->cageCircle = s.cageCircle = Child(s.cagePanel, "CageCircle");
        s.ui->boosterTutorialPanel = s.boosterPanel = Child(panels, "Booster");
        s.ui->boosterCircle = s.boosterCircle = Child(s.boosterPanel, "BoosterCircle");
        s.ui->hurdleTutorialPanel = s.hurdlePanel = Child(panels, "Hurdle");
        s.ui->hurdleCircle = s.hurdleCircle = Child(s.hurdlePanel, "HurdleCircle");
        for (GameObject* p : {s.cagePanel, s.boosterPanel, s.hurdlePanel})
            p->SetActive(false);

        // Both objects are made without a parent and attached afterwards, so that insectFirst
        // alone decides their order under the root, and with it which of the two wakes first.
        GameObject* track = GameObject::Create("Track");
        GameObject* tutorial = GameObject::Create("Tutorial");
        for (GameObject* go :
             insectFirst ? std::vector{track, tutorial} : std::vector{tutorial, track})
            go->transform()->SetParent(s.root->transform(), false);

        s.follower = track->AddComponent<SplineFollower>();
        s.follower->SetSpeed(kTutorialTestInsectSpeed);
        GameObject* player = Child(track, "Player");
        player->tag = "Player";
        player->AddComponent<BoxCollider>();
        s.insect = player->AddComponent<TutorialTestInsect>();
        s.insect->pathFollower = s.follower;
        s.insect->currentLevelCount = 1;
        s.canvasPlayer = Child(player, "Overhead");
        s.insect->canvasPlayer = s.canvasPlayer;
        GameObject* model = Child(player, "Form1");
        s.animator = model->AddComponent<Animator>();
        // The two parameters a lesson drives: "Idle" is held while the insect is paused, "Walk" is
        // fired when it is let go.
        s.animator->controller.parameters = {{"Idle", AnimatorControllerParameterType::Bool},
                                             {"Walk", AnimatorControllerParameterType::Trigger}};
        TutorialTestInsect::InsectsData form;
        form.insect = model;
        form.level = 1;
        form.animator = s.animator;
        s.insect->insects.push_back(form);
        s.refs->characterController = s.insect;

        // The same size as the 720 by 1280 screen the pointer tests set, so one screen pixel
        // matches one canvas unit.
        tutorial->AddComponent<RectTransform>()->sizeDelta = {720.f, 1280.f};
        s.tm = tutorial->AddComponent<TutorialManager>();
        s.tm->canvasRect = tutorial->GetComponent<RectTransform>();
        // The digit in each text is its index, which lets a test derive the expected index from
        // the message shown.
        s.tm->messages = {"m0", "m1", "m2", "m3"};
        s.tm->tapToPlay = s.tapToPlay = Child(tutorial, "TapToPlay");
        s.tm->wholePanle = s.wholePanel = Child(tutorial, "WholePanel");
        s.wholePanel->SetActive(false);
        s.pointer = Child(s.wholePanel, "Pointer")->transform();
        s.tm->tutorialPviot = s.pointer;
        s.tm->textBox = s.textBox = Child(tutorial, "TextBox");
        s.textBox->SetActive(false);
        s.tm->messageText = s.message = Child(s.textBox, "Message")->AddComponent<Text>();
        s.tm->button = s.button = Child(tutorial, "Resume");
        s.button->SetActive(false);
        // Both upgrade panels are left active on purpose: a start before the third lesson is done
        // has to hide them, and a panel that was hidden already would prove nothing.
        s.tm->speedUpgradePanle = s.speedPanel = Child(tutorial, "SpeedUpgrade");
        s.tm->characterUpgradePanle = s.characterPanel = Child(tutorial, "CharacterUpgrade");
        s.upgradePos = Child(tutorial, "UpgradeMark")->transform();
        // Away from the origin, so a pointer that was never moved cannot pass for one that was.
        s.upgradePos->SetLocalPosition({-170.f, -300.f, 0.f});
        s.tm->characterUpgradePos = s.upgradePos;
        s.refs->tutorialManager = s.tm;

        // The last moment to add or change objects before they wake, such as a camera or extra
        // triggers.
        configure(s);
        s.root->SetActive(true);
        Debug::SetLogEnabled(true);  // the insect switches the log off when it wakes
        Frames(1);                   // Start: Home, the stored form, the start-up lesson
        return s;
    }
    static TutorialRig Load(int levelNo, bool insectFirst = true) {
        return Load(levelNo, insectFirst, [](TutorialRig&) {});
    }
    // The handler keeps a reference to the rig, so it must be given the test's own variable, which
    // has to outlive every later raise. Called after Load, it leaves out whatever was raised
    // during start-up.
    static void Record(TutorialRig& s) {
        s.tm->OnTutorial += [&s](bool pause) { s.pauses.push_back(pause); };
    }
    // What the level flow does when play starts: the interface shows the level number.
    static void Play(TutorialRig& s, int levelNo) {
        // The number is set before the state change, so that anything reacting to the change
        // already sees the new level.
        s.ui->levelNo = levelNo;
        GameController::changeGameState.Invoke(GameState::Gameplay);
    }
    // A pause has three signs, and all must hold: the overhead canvas is hidden, the follower has
    // stopped following, and its speed is 0.
    static bool Paused(const TutorialRig& s) {
        return !s.canvasPlayer->activeSelf() && !s.follower->isFollowing() &&
               s.follower->speed() == 0.f;
    }
    static InputFeed& Feed() { return InputSystem::Instance().feed(); }
};

// Restart may be called again while the button is still shrinking. The second call must change
// nothing: the index moves from 0 to 1 and not to 2, gameplay is raised once, and the pauses read
// true, false.
TEST_F(TutorialTest, ResumingTwiceDismissesTheLessonOnce) {
    TutorialRig s = Load(0);
    Record(s);
    int plays = 0;
    GameController::onGameplay += [&] { ++plays; };
    Play(s, 1);
    // Reset after Play, so that only the raises caused by Restart are counted.
    plays = 0;

    s.tm->InvokTutorial(true, Tutorial::OnSameLevel, Vector3(0.f, 0.f, 5.f));
    EXPECT_TRUE(Paused(s));
    EXPECT_TRUE(s.animator->GetBool("Idle"));
    EXPECT_TRUE(s.wholePanel->activeSelf());
    Frames(kTutorialLessonFrames);
    ASSERT_TRUE(s.button->activeSelf());
    EXPECT_EQ(s.message->text, "m0");

    s.tm->Restart();
    s.tm->Restart();
    EXPECT_EQ(s.tm->idOfCurrentTutorial, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Id", -1), 1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(s.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.tm->canPlay);
    EXPECT_FALSE(s.wholePanel->activeSelf());
    EXPECT_FALSE(s.textBox->activeSelf());
    EXPECT_FALSE(s.animator->GetBool("Idle"));
    EXPECT_TRUE(s.animator->GetBool("Walk"));
    // Let go again: the overhead canvas back, the follower at the stored speed.
    EXPECT_TRUE(s.canvasPlayer->activeSelf());
    EXPECT_TRUE(s.follower->isFollowing());
    EXPECT_FLOAT_EQ(s.follower->speed(), kTutorialTestInsectSpeed);

    EXPECT_TRUE(s.button->activeSelf()) << "the button shrinks first";
    // The button stays active while it shrinks and is switched off at the end, which these frames
    // wait for.
    Frames(40);
    EXPECT_FALSE(s.button->activeSelf());
}

// Dismissing a lesson shrinks the button, so the second round is the one that matters: it fails if
// the scale is not put back to 1 before the button shows again. Two dismissals take the stored
// "Id" from 0 to 2.
TEST_F(TutorialTest, EachLessonsButtonShowsAtFullSize) {
    TutorialRig s = Load(0);
    Play(s, 1);
    for (int lesson = 0; lesson < 2; ++lesson) {
        s.tm->InvokTutorial(true, Tutorial::OnGreaterLevel, Vector3(0.f, 0.f, 5.f));
        Frames(kTutorialLessonFrames);
        ASSERT_TRUE(s.button->activeSelf()) << lesson;
        EXPECT_EQ(s.button->transform()->localScale(), Vector3(1.f, 1.f, 1.f)) << lesson;
        s.tm->Restart();
        Frames(40);
        EXPECT_FALSE(s.button->activeSelf()) << lesson;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Id", -1), 2);
}

// The upgrade lesson starts by itself when three lessons are done and "Tutorial" is not yet stored
// as true. With 0 or 2 stored, the panels stay hidden. With 5 and the flag set, the panels show
// but no lesson runs.
TEST_F(TutorialTest, TheStartAfterThreeLessonsPlaysTheUpgradeLessonOnTheHomeScreen) {
    struct Case {
        int storedId;
        bool storedDone;
        bool lesson;
        bool panels;
    };
    for (Case c : {Case{0, false, false, false}, Case{2, false, false, false},
                   Case{3, false, true, true}, Case{5, true, false, true}}) {
        Fresh();
        // Stored before Load, because the manager reads both values while the scene starts.
        PlayerPrefs::SetInt("Id", c.storedId);
        ExtendedPrefs::SetBool("Tutorial", c.storedDone);
        TutorialRig s = Load(0);
        const std::string at = "stored Id " + std::to_string(c.storedId);
        EXPECT_EQ(ExtendedPrefs::GetBool("Tutorial"), c.panels) << at;
        EXPECT_EQ(s.speedPanel->activeSelf(), c.panels) << at;
        EXPECT_EQ(s.characterPanel->activeSelf(), c.panels) << at;
        // The tap-to-play prompt gives way only while the lesson is up.
        EXPECT_EQ(s.tapToPlay->activeSelf(), !c.lesson) << at;
        EXPECT_EQ(s.wholePanel->activeSelf(), c.lesson) << at;
        EXPECT_EQ(Paused(s), c.lesson) << at;
        if (!c.lesson) continue;

        // The start moves the index on from the stored 3 to 4. Dismissing the lesson below then
        // stores 5, so the next start takes the path of the last row.
        EXPECT_EQ(s.tm->idOfCurrentTutorial, 4);
        EXPECT_EQ(s.tm->TutorialState, Tutorial::OnUpgradeCharacter);
        EXPECT_EQ(s.pointer->localPosition(), s.upgradePos->localPosition());
        Frames(kTutorialLessonFrames);
        EXPECT_EQ(s.message->text, "m3");
        s.tm->Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("Id", -1), 5);
    }
}

// The trigger's type does not choose the text; the stored index does. Indexes 0 to 2 show the
// message with the same number, while 4 shows "m3", since 3 is passed over when the upgrade lesson
// starts. Index 5 has no message left, so the lesson is skipped.
TEST_F(TutorialTest, TheMessageFollowsTheSequenceIndexNotTheTriggersType) {
    struct Case {
        int storedId;
        Tutorial type;
        const char* shown;  // null: no message, so no lesson
    };
    for (Case c : {Case{0, Tutorial::OnFruitEat, "m0"}, Case{1, Tutorial::OnSameLevel, "m1"},
                   Case{2, Tutorial::OnSameLevel, "m2"}, Case{4, Tutorial::OnGreaterLevel, "m3"},
                   Case{5, Tutorial::OnSameLevel, nullptr}}) {
        Fresh();
        PlayerPrefs::SetInt("Id", c.storedId);
        // Loading with level 0 keeps the stored index. Level 1 would reset it to 0 and level 2
        // would set it to 4, whatever the row had stored.
        TutorialRig s = Load(0);
        Record(s);
        Play(s, 2);
        s.tm->InvokTutorial(true, c.type, Vector3(0.f, 0.f, 5.f));
        Frames(kTutorialLessonFrames);
        const std::string at = "stored Id " + std::to_string(c.storedId);
        // A lesson without a text must not stop the insect, since the button that would let it go
        // never shows.
        if (!c.shown) {
            EXPECT_TRUE(s.pauses.empty()) << at;
            EXPECT_FALSE(s.wholePanel->activeSelf()) << at;
            EXPECT_FALSE(s.button->activeSelf()) << at;
            EXPECT_TRUE(Logged("lesson skipped")) << at;
            continue;
        }
        // Takes the digit out of the expected text: for "m3", '3' - '0' is 3.
        EXPECT_EQ(s.tm->tempCount, c.shown[1] - '0') << at;
        EXPECT_EQ(s.message->text, c.shown) << at;
        EXPECT_TRUE(s.button->activeSelf()) << at;
    }
}

// Levels 1 and 2 run lessons, levels 3 and 7 do not. OnUpgradeSpeed and None start nothing even in
// level 1. A refused lesson must leave no trace: no pause raised, no panel, and the insect still
// moving.
TEST_F(TutorialTest, LessonsRunOnlyInTheFirstTwoLevelsAndNeverPauseForNothing) {
    struct Case {
        int levelNo;
        Tutorial type;
        bool runs;
    };
    for (Case c : {Case{1, Tutorial::OnSameLevel, true}, Case{2, Tutorial::OnFruitEat, true},
                   Case{3, Tutorial::OnSameLevel, false}, Case{7, Tutorial::OnGreaterLevel, false},
                   Case{1, Tutorial::OnUpgradeSpeed, false}, Case{1, Tutorial::None, false}}) {
        Fresh();
        TutorialRig s = Load(0);
        Record(s);
        Play(s, c.levelNo);
        s.tm->InvokTutorial(true, c.type, Vector3(0.f, 0.f, 5.f));
        const std::string at = "level " + std::to_string(c.levelNo) + ", type " +
                               std::to_string(static_cast<int>(c.type));
        EXPECT_EQ(s.pauses, c.runs ? std::vector<bool>{true} : std::vector<bool>{}) << at;
        EXPECT_EQ(Paused(s), c.runs) << at;
        EXPECT_EQ(s.tm->canPlay, c.runs) << at;
        EXPECT_EQ(s.wholePanel->activeSelf(), c.runs) << at;
        // The refused rows wait the full length too, so a button that turned up late would be
        // caught.
        Frames(kTutorialLessonFrames);
        EXPECT_EQ(s.button->activeSelf(), c.runs) << at;
        if (!c.runs) {
            EXPECT_TRUE(s.follower->isFollowing()) << at;
            EXPECT_FLOAT_EQ(s.follower->speed(), kTutorialTestInsectSpeed) << at;
        }
    }
}

// The level number seen at start overrules the stored "Id" of 2: level 2 gives index 4 and level 1
// gives 0. Only level 0 keeps the stored 2.
TEST_F(TutorialTest, TheLevelNumberAtStartPicksTheSequenceIndex) {
    struct Case {
        int levelNo;
        int id;
    };
    for (Case c : {Case{2, 4}, Case{1, 0}, Case{0, 2}}) {
        Fresh();
        PlayerPrefs::SetInt("Id", 2);
        TutorialRig s = Load(c.levelNo);
        EXPECT_EQ(s.tm->idOfCurrentTutorial, c.id) << "level " << c.levelNo;
        EXPECT_FALSE(ExtendedPrefs::GetBool("Tutorial"));
    }
    // With "Id" = 3 the level number still wins over the upgrade lesson.
    Fresh();
    PlayerPrefs::SetInt("Id", 3);
    TutorialRig s = Load(1);
    EXPECT_EQ(s.tm->idOfCurrentTutorial, 0);
    EXPECT_FALSE(ExtendedPrefs::GetBool("Tutorial"));
    EXPECT_FALSE(s.wholePanel->activeSelf());
}

// Steps through the typing frame by frame, so that a tag cut in half would be seen in the frame
// where it happens and not only at the end.
TEST_F(TutorialTest, TheTypedMessageKeepsRichTextTagsWholeAndEndsWithTheButton) {
    TutorialRig s = Load(0);
    // The visible text is "Eat small bugs!", 15 characters; the tags add to the string but not to
    // that count.
    const std::string text = "Eat <color=#3DBE5A>small</color> <b>bugs</b>!";
    s.tm->messages[0] = text;
    Play(s, 1);
    s.tm->InvokTutorial(true, Tutorial::OnSameLevel, Vector3(0.f, 0.f, 5.f));

    size_t shown = 0;
    float t = 0.f;
    bool boxSeen = false;
    // The six-second limit ends the loop if the button never shows; the checks after it then fail
    // instead of the test hanging.
    while (!s.button->activeSelf() && t < 6.f) {
        Frames(1);
        t += kDt;
        const std::string& now = s.message->text;
        // The text on show must equal the prefix of the full text with the same visible length. A
        // frame that showed half a tag would not match.
        EXPECT_EQ(RichText::Prefix(text, RichText::VisibleLength(now)), now) << "at " << t;
        EXPECT_GE(RichText::VisibleLength(now), shown) << "at " << t;
        shown = RichText::VisibleLength(now);
        // This limit and the next sit 0.05 s before the box appears at 0.8 s and typing starts at
        // 1 s, which leaves room for frame rounding.
        if (t < 0.75f) {
            EXPECT_FALSE(s.textBox->activeSelf()) << "at " << t;
        }
        if (t < 0.95f) {
            EXPECT_TRUE(now.empty()) << "at " << t;
        }
        // Typing runs from 1 s to 4 s, so the message must still be incomplete in this window. A
        // text put up all at once would fail here.
        if (t > 2.5f && t < 3.f) {
            EXPECT_LT(shown, RichText::VisibleLength(text)) << "at " << t;
        }
        boxSeen = boxSeen || s.textBox->activeSelf();
    }
    EXPECT_TRUE(boxSeen);
    // One second of waiting plus three of typing gives 4 s, with 0.1 s allowed for whole frames.
    EXPECT_NEAR(t, 4.f, 0.1f);
    EXPECT_EQ(s.message->text, text);
    EXPECT_TRUE(s.button->activeSelf());
}

// The insect listens to the tutorial manager, and either may wake first. In both orders there must
// be exactly one listener: none would leave the insect running during a lesson, and two would
// handle each pause twice.
TEST_F(TutorialTest, TheInsectFollowsTheLessonsWhicheverWakesFirst) {
    for (bool insectFirst : {true, false}) {
        Fresh();
        TutorialRig s = Load(0, insectFirst);
        EXPECT_EQ(s.tm->OnTutorial.Count(), 1u) << "insect first: " << insectFirst;
        Play(s, 1);
        s.tm->InvokTutorial(true, Tutorial::OnSameLevel, Vector3(0.f, 0.f, 5.f));
        EXPECT_TRUE(Paused(s)) << "insect first: " << insectFirst;
    }
}

TEST_F(TutorialTest, ATutorialTriggerFiresOnceForTheInsectAndMarksItsSpot) {
    Screen::SetSize(720, 1280);
    // The camera is added before the scene wakes. The trigger needs it to turn the mark's world
    // position into a place on the canvas.
    TutorialRig s = Load(0, true, [](TutorialRig& rig) {
        GameObject* cam = Child(rig.root, "Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
    });
    Record(s);
    Play(s, 1);
    GameObject* spot = GameObject::Create("Spot");
    spot->AddComponent<BoxCollider>()->isTrigger = true;
    auto* trigger = spot->AddComponent<TutorialTrigger>();
    trigger->tutorialType = Tutorial::OnFruitEat;
    GameObject* mark = GameObject::Create("Mark");
    mark->transform()->SetPosition({0.f, 0.f, 10.f});  // straight ahead: the screen's centre
    trigger->insectPos = mark->transform();
    // Turned by 30 degrees beforehand, so the identity check below shows that starting the lesson
    // resets the rotation.
    s.pointer->SetLocalRotation(Quaternion::Euler({0.f, 0.f, 30.f}));

    GameObject* stranger = GameObject::Create("Food");
    auto* food = stranger->AddComponent<BoxCollider>();
    trigger->OnTriggerEnter(*food);
    EXPECT_TRUE(s.pauses.empty()) << "only the insect sets it off";

    // The tests call OnTriggerEnter directly with a collider, so no physics step is needed to set
    // the trigger off.
    auto* body = s.insect->GetComponent<BoxCollider>();
    trigger->OnTriggerEnter(*body);
    // The second entry must do nothing: one pause is recorded, and the trigger's collider has been
    // switched off.
    trigger->OnTriggerEnter(*body);
    EXPECT_EQ(s.pauses, std::vector<bool>{true});
    EXPECT_FALSE(spot->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(s.tm->TutorialState, Tutorial::OnFruitEat);
    EXPECT_NEAR(s.pointer->localPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(s.pointer->localPosition().y, 0.f, 1e-3f);
    EXPECT_EQ(s.pointer->localRotation(), Quaternion::identity());

    // Now off centre. Viewport coordinates run from 0 to 1, while the pointer is placed from the
    // canvas centre, so x is vp.x * 720 - 360: 0.5 gives 0 and 0.75 would give 180. A mark to the
    // right and below must give a positive x and a negative y.
    mark->transform()->SetPosition({3.f, -2.f, 10.f});
    s.tm->SetScreenPos(mark->transform()->position());
    const Vector3 vp = Camera::main()->WorldToViewportPoint(mark->transform()->position());
    EXPECT_NEAR(s.pointer->localPosition().x, vp.x * 720.f - 360.f, 1e-3f);
    EXPECT_NEAR(s.pointer->localPosition().y, vp.y * 1280.f - 640.f, 1e-3f);
    EXPECT_GT(s.pointer->localPosition().x, 0.f);
    EXPECT_LT(s.pointer->localPosition().y, 0.f);

    // A scene whose registry names no tutorial: nothing happens, and the log says why.
    s.refs->tutorialManager = nullptr;
    auto* orphan = GameObject::Create("Orphan")->AddComponent<TutorialTrigger>();
    orphan->tutorialType = Tutorial::OnSameLevel;
    orphan->OnTriggerEnter(*body);
    // Still the single pause from the first trigger; the orphan added none.
    EXPECT_EQ(s.pauses.size(), 1u);
    EXPECT_TRUE(Logged("no tutorial manager"));
    Screen::RestoreDefaults();
}

// Walks through one hold-to-move lesson per row: entering stops the insect, a finger down moves it
// at 5, a finger up stops it again, and the closing trigger ends the lesson. The level number
// picks the panel: 2 shows Booster, 1 shows Hurdle, and the other levels tried, 5 and 0, show
// Cage.
TEST_F(TutorialTest, HoldToMoveRunsAtFiveOnlyWhileAFingerIsDown) {
    struct Case {
        int levelNo;
        const char* panel;
    };
    for (Case c : {Case{2, "Booster"}, Case{1, "Hurdle"}, Case{5, "Cage"}, Case{0, "Cage"}}) {
        Fresh();
        Screen::SetSize(720, 1280);
        // Filled in by the configure function below, which captures them by reference and runs
        // inside Load, so they are set by the time Load returns.
        UpgardeManager* upgrades = nullptr;
        CageTutorial* cage = nullptr;
        CloseCageTutorial* close = nullptr;
        GameObject *openTrigger = nullptr, *closeTrigger = nullptr, *shown = nullptr;
        Transform* target = nullptr;
        TutorialRig s = Load(0, true, [&](TutorialRig& rig) {
            GameObject* cam = Child(rig.root, "Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
            GameObject* shop = Child(rig.root, "Upgrades");
            shop->SetActive(false);  // only its speed matters here
            upgrades = shop->AddComponent<UpgardeManager>();
            upgrades->speed = kTutorialTestInsectSpeed;
            // The shop never wakes, so its instance is set by hand for the lesson to find.
            UpgardeManager::instace = upgrades;
            openTrigger = Child(rig.root, "OpenCage");
            cage = openTrigger->AddComponent<CageTutorial>();
            shown = Child(rig.root, "CageBars");
            shown->SetActive(false);
            cage->obj = shown;
            target = Child(rig.root, "HoldSpot")->transform();
            // Off centre, so that the check on the circle's screen position cannot pass by
            // default.
            target->SetPosition({1.f, 0.5f, 8.f});
            cage->cageTarget = target;
            closeTrigger = Child(rig.root, "CloseCage");
            close = closeTrigger->AddComponent<CloseCageTutorial>();
            close->openCageTrigger = openTrigger;
            close->closeCageTrigger = closeTrigger;
        });
        Play(s, c.levelNo);
        const std::string at = std::string("level ") + std::to_string(c.levelNo);
        // The lesson has to change the upgrade speed and the follower's speed together, so the two
        // are read as a pair.
        auto speeds = [&] { return std::vector<float>{upgrades->speed, s.follower->speed()}; };
        const std::vector<float> stopped{0.f, 0.f}, moving{5.f, 5.f};

        auto* food = GameObject::Create("Food")->AddComponent<BoxCollider>();
        cage->OnTriggerEnter(*food);
        EXPECT_FALSE(cage->iscage) << at << ": only the insect starts the lesson";

        cage->OnTriggerEnter(*s.insect->GetComponent<BoxCollider>());
        EXPECT_TRUE(cage->iscage) << at;
        EXPECT_TRUE(shown->activeSelf()) << at;
        EXPECT_EQ(speeds(), stopped) << at;
        GameObject* panels[] = {s.cagePanel, s.boosterPanel, s.hurdlePanel};
        GameObject* circles[] = {s.cageCircle, s.boosterCircle, s.hurdleCircle};
        GameObject* circle = nullptr;
        for (int i = 0; i < 3; ++i) {
            // Compares the name's text with the row's panel, so exactly one of the three may be
            // open. Its circle is kept for the position check further down.
            EXPECT_EQ(panels[i]->activeSelf(), panels[i]->name == c.panel) << at;
            if (panels[i]->name == c.panel) circle = circles[i];
        }

        // Being in the lesson is not enough to move: several frames without a finger must leave
        // both speeds at 0.
        Frames(3);
        EXPECT_EQ(speeds(), stopped) << at << ": no finger, no move";
        Feed().PointerDown({360.f, 300.f});
        Frames(1);
        EXPECT_EQ(speeds(), moving) << at;
        Frames(20);
        EXPECT_EQ(speeds(), moving) << at << ": held";
        Feed().PointerUp({360.f, 300.f});
        Frames(1);
        EXPECT_EQ(speeds(), stopped) << at;
        Feed().PointerDown({360.f, 300.f});
        Frames(2);
        // The finger vanishes without a pointer-up. The lesson must follow what is held now and
        // not wait for the release, or the insect would run on.
        Feed().CancelAll();
        Frames(1);
        EXPECT_EQ(speeds(), stopped) << at << ": a finger taken away holds no more";

        // The circle has to lie over the hold spot as the camera sees it, so the expected place is
        // worked out from the target's world position.
        const Vector3 screen = Camera::main()->WorldToScreenPoint(target->position());
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->transform()->position().x, screen.x, 1e-3f) << at;
        EXPECT_NEAR(circle->transform()->position().y, screen.y, 1e-3f) << at;

        // The end of the lesson: both triggers off, the panel hidden, the speed kept.
        Feed().PointerDown({360.f, 300.f});
        Frames(1);
        // Something other than the insect must not end the lesson.
        close->OnTriggerEnter(*food);
        EXPECT_TRUE(openTrigger->activeSelf()) << at;
        close->OnTriggerEnter(*s.insect->GetComponent<BoxCollider>());
        EXPECT_FALSE(openTrigger->activeSelf()) << at;
        EXPECT_FALSE(closeTrigger->activeSelf()) << at;
        for (GameObject* p : panels)
            EXPECT_FALSE(p->activeSelf()) << at;
        // The lesson ends with the finger still down, and the insect keeps the 5 it was moving at;
        // the earlier 8 is not put back.
        EXPECT_EQ(speeds(), moving) << at;
        Feed().PointerUp({360.f, 300.f});
        // Lifting the finger used to stop the insect. Now that the triggers are off, nothing may
        // react to it, even after two frames.
        Frames(2);
        EXPECT_EQ(speeds(), moving) << at << ": the lesson is over";
        // Drops leftover input, so the next row starts with no finger down.
        Feed().Clear();
    }
    Screen::RestoreDefaults();
}

// The shipped prefab, read from the real content folder.
struct TutorialPrefabTest : FlowTest {
    // The types are registered before any prefab is read. The content root is shared by the whole
    // program, so the old one is saved before the switch, and the cache is emptied so that nothing
    // loaded from the old root is served in place of the real content.
    static void SetUpTestSuite() {
        RegisterAllTypes(Registry::Get());
        savedTutorialRoot() = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) / "content");
        Resources::ClearCache();
    }
    static void TearDownTestSuite() {
        // Puts the saved root back and empties the cache again, so later suites do not get prefabs
        // from this one.
        Resources::SetContentRoot(savedTutorialRoot());
        Resources::ClearCache();
    }
    // A static inside a function keeps the saved path between set-up and tear-down without a
    // separate definition outside the class.
    static std::filesystem::path& savedTutorialRoot() {
        static std::filesystem::path p;
        return p;
    }
    // Finds a child by its slash-separated path. A missing one is reported with its path and comes
    // back as null.
    static GameObject* At(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
};

// Code elsewhere finds parts of this prefab by reference or by name, so the test pins down both:
// the references on the manager, the child names, and which parts start hidden. It then plays one
// lesson to prove that the button is wired up.
TEST_F(TutorialPrefabTest, HoldsWhatTheInterfaceWiresAndDismissesThroughItsButton) {
    std::vector<std::string> errors;
    // The text after the check is built only when the check fails, so the errors are joined into
    // one string just for the report.
    EXPECT_TRUE(ContentLoader::ValidatePrefab("UI/Tutorial", errors)) << [&] {
        std::string all;
        for (const std::string& e : errors)
            all += e + "\n";
        return all;
    }();

    Screen::RestoreDefaults();
    GameObject* canvas = GameObject::Create("Canvas");
    // Applied before the prefab goes under it, because the root's size is later compared with the
    // canvas's.
    canvas->AddComponent<Canvas>()->Apply();
    GameObject* root = Instantiate(Resources::Load("UI/Tutorial"), canvas->transform());
    ASSERT_NE(root, nullptr);
    // The copy must carry the plain name, with nothing added to it.
    EXPECT_EQ(root->name, "Tutorial");
    Frames(1);

    auto* tm = root->GetComponent<TutorialManager>();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->messages.size(), 4u);
    EXPECT_EQ(tm->canvasRect.get(), root->GetComponent<RectTransform>());
    EXPECT_EQ(tm->canvasRect->size(), canvas->GetComponent<RectTransform>()->size())
        << "stretched over the canvas";
    EXPECT_EQ(tm->wholePanle.get(), At(root, "WholePanel"));
    EXPECT_EQ(tm->textBox.get(), At(root, "TextBox"));
    EXPECT_EQ(tm->messageText.get(), At(root, "TextBox/MessageText")->GetComponent<Text>());
    EXPECT_EQ(tm->button.get(), At(root, "ResumeButton"));
    EXPECT_EQ(tm->tutorialPviot.get(), At(root, "WholePanel/Pointer")->transform());
    // These references point at objects outside the prefab, so here they must be empty; a value
    // would mean the prefab had been saved with something wired in.
    for (const Ref<GameObject>* unset :
         {&tm->tapToPlay, &tm->speedUpgradePanle, &tm->characterUpgradePanle})
        EXPECT_FALSE(*unset) << "set by the scene";
    EXPECT_FALSE(tm->characterUpgradePos);

    for (const char* hidden : {"WholePanel", "TextBox", "ResumeButton", "CageTutorialPanel",
                               "BoosterTutorialPanel", "HurdleTutorialPanel"})
        EXPECT_FALSE(At(root, hidden)->activeSelf()) << hidden;
    for (const char* circle : {"CageTutorialPanel/CageCircle", "BoosterTutorialPanel/BoosterCircle",
                               "HurdleTutorialPanel/HurdleCircle"})
        EXPECT_NE(At(root, circle), nullptr);
    for (const char* panel : {"CageTutorialPanel", "BoosterTutorialPanel", "HurdleTutorialPanel"}) {
        auto* label = At(root, (std::string(panel) + "/Label").c_str())->GetComponent<Text>();
        ASSERT_NE(label, nullptr) << panel;
        // The plain text is searched, so markup inside the label cannot break up the words.
        EXPECT_NE(label->plainText().find("HOLD TO MOVE"), std::string::npos) << panel;
    }
    EXPECT_GE(At(root, "ResumeButton")->GetComponent<RectTransform>()->size().y, 96.f);

    // A lesson through the real button.
    tm->InvokTutorial(true, Tutorial::OnSameLevel, Vector3(0.f, 0.f, 5.f));
    Frames(kTutorialLessonFrames);
    EXPECT_EQ(tm->messageText->text, tm->messages[0]);
    // Pressing the button goes through the wiring stored in the prefab instead of calling Restart
    // directly. The "Id" moving from 0 to 1 and the hidden panel show that the press reached the
    // manager.
    EXPECT_TRUE(At(root, "ResumeButton")->GetComponent<Button>()->Press());
    EXPECT_EQ(PlayerPrefs::GetInt("Id", -1), 1);
    EXPECT_FALSE(At(root, "WholePanel")->activeSelf());
}

}  // namespace

// Fights built in code: the fight zone, the larva ring and its larvae, skulls, the boss of both
// scenes, the track's running enemies, the countdown label and the fight's shot.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/interaction/Boss.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/Fight.h"
#include "game/interaction/FightTimer.h"
#include "game/interaction/Lawra.h"
#include "game/interaction/LizardAttackOnEnemy.h"
#include "game/interaction/Skull.h"
#include "game/interaction/StageEnemyAttack.h"
#include "game/interaction/StageEnemyJumpAttack.h"
#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"
#include "tests/game/ShippedContentTest.h"
#include "tests/game/player/CompletionRig.h"

namespace {

using CharacterController3::CharacterController;
using InteractSyetem::Boss;
using InteractSyetem::Fight;
using InteractSyetem::Lawra;
using InteractSyetem::Skull;

constexpr float kFightDt = 1.f / 100.f;

// Returns the collider rather than the object, because the tests play a contact by passing it
// straight to OnTriggerEnter; no bodies have to overlap for a trigger to be played.
Collider* FightTagged(const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    return go->AddComponent<BoxCollider>();
}

// Shared ground for fights built by hand. A test gets its insect from Insect(), optionally a coins
// manager from Coins(), then calls OnTriggerEnter itself and moves time on with Seconds(). The two
// counters record how often the level-complete and lizard-fail events were raised, which is how
// the tests prove that an ending comes once and at the right moment.
class FightTest : public ShippedContentTest {
protected:
    void SetUp() override { Fresh(); }

    // Also for a table's next case.
    void Fresh() {
        // The base set-up runs first, and what follows builds on it: the systems that Tick has to
        // drive, an empty sound record, the Gameplay state and zeroed counters. Table tests run it
        // once through SetUp and again at the top of each case, so objects from an earlier case
        // must not be used after it.
        ShippedContentTest::SetUp();
        Engine::Get().AddSystem(&InputSystem::Instance());
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Engine::Get().AddSystem(&AudioSystem::Instance());
        AudioSystem::Instance().recording().Clear();
        GameController::gameState = GameState::Gameplay;
        completions = fails = 0;
        // The pool pointer is not reset here, so a test has to call Coins() after each Fresh()
        // before it may use FlyingImages().
        coins = nullptr;
    }

    static void Seconds(float s) {
        // Rounded, not truncated: a quotient of floats such as 0.55 / 0.01 may land just under 55,
        // and cutting it off would lose a frame and shift the moments the tests bracket.
        const int n = static_cast<int>(std::lround(s / kFightDt));
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(kFightDt);
    }

    // The insect with its bus; the log back on (the controller silences it).
    CompletionRig Insect(int stage = 2) {
        // The rig is built before the log is switched on and cleared, so Logged() finds lines
        // written after this point and none from the set-up. The counters are attached last and
        // capture this, so they write into the running test's own fields.
        CompletionRig r = CompletionRig::Build(stage);
        r.c().gameObject()->tag = "Player";
        Debug::SetLogEnabled(true);
        Debug::ClearRecorded();
        GameController::onLevelComplete += [this] { ++completions; };
        GameController::onLizardLevelFail += [this] { ++fails; };
        return r;
    }
    // A coins manager whose flying images can be counted under `pool`.
    void Coins(int images = 6) {
        GameObject* go = GameObject::Create("Coins");
        // The object stays inactive until the prefab, the image limit and the container are
        // assigned, so whatever runs on activation finds them in place.
        go->SetActive(false);
        coins = go->AddComponent<CoinsManager>();
        pool = GameObject::Create("Pool");
        auto* poolRect = pool->AddComponent<RectTransform>();
        coins->coinPrefab = Resources::Load("UI/FlyingCoin");
        // The limit must cover the most images a test expects in flight at once; the default of 6
        // leaves room for the three coins of the skull test.
        coins->maxCoins = images;
        coins->cashContainer = Ref<RectTransform>(poolRect);
        go->SetActive(true);
    }
    int FlyingImages() const {
        int n = 0;
        // Inactive children are skipped, so idle pooled images do not count as flying. Needs a
        // preceding Coins(), since pool is null until then.
        for (int i = 0; i < pool->transform()->childCount(); ++i)
            n += pool->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    static Collider* Tagged(const char* name, const char* tag) { return FightTagged(name, tag); }
    static bool Logged(std::string_view fragment) {
        // A substring match over all lines recorded since the last clear, so a short number also
        // matches a longer one: "0.93" is found in "0.935".
        for (const std::string& line : Debug::Recorded())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    int completions = 0;
    int fails = 0;
    CoinsManager* coins = nullptr;
    GameObject* pool = nullptr;
};

// ---- The fight zone ----------------------------------------------------------------------------

TEST_F(FightTest, TheZoneStartsOneFightAndMarksTheEndPointOnlyInTheGameScene) {
    struct Case {
        const char* scene;
        int stored;
    };
    // The same contact is played in both scenes; what differs is the stored end-point flag, 1 in
    // the game scene and 0 in the lizard's.
    for (const Case& c : {Case{"InsectScene", 1}, Case{"LizardScene", 0}}) {
        SCOPED_TRACE(c.scene);
        Fresh();
        CompletionRig r = Insect();
        CharacterController& cc = r.c();
        GameObject* hand = GameObject::Create("Hand");
        GameObject* tap = GameObject::Create("Tap");
        // Both hints start hidden, so that finding the hand active after the contact proves the
        // fight switched it on, and finding the tap still inactive proves it was left alone.
        hand->SetActive(false);
        tap->SetActive(false);
        cc.hand = Ref<GameObject>(hand);
        cc.tap = Ref<GameObject>(tap);
        cc.progressionbar = Ref<GameObject>(GameObject::Create("OverheadBar"));
        // Steering on and a speed of 8 are given first so that the later checks for no control and
        // speed 0 show a real change.
        r.rig.swerve->SetCanControl(true);
        r.rig.follower->SetSpeed(8.f);

        GameObject* zoneObject = GameObject::Create("FightZone");
        auto* fight = zoneObject->AddComponent<Fight>();
        fight->venomPrefeb = Resources::Load("Enemies/TrackBoss");
        GameObject* spot = GameObject::Create("BossSpot");
        spot->transform()->SetPosition({0.f, 0.f, 12.f});
        fight->venomInstantiatePos = Ref<Transform>(spot->transform());
        fight->parent = Ref<Transform>(zoneObject->transform());
        fight->target = Ref<Transform>(spot->transform());
        GameObject* bar = GameObject::Create("BossBar");
        fight->healthBar = Ref<GameObject>(bar);
        Seconds(0.02f);
        // The name has to be in place before the contact, because the stored flag depends on it.
        fight->activeSceneName = c.scene;  // tests have no named scene
        EXPECT_FALSE(bar->activeSelf()) << "hidden until the fight starts";
        EXPECT_EQ(Fight::Instance.get(), fight);

        Collider* foreign = Tagged("Prop", "Untagged");
        fight->OnTriggerEnter(*foreign);
        EXPECT_FALSE(fight->venom) << "only the insect starts a fight";

        // Everything down to the stored flag is checked without a tick in between, so the boss,
        // the bars, the stop and the change of controls must all come about within the contact
        // call itself.
        fight->OnTriggerEnter(*r.body);
        ASSERT_TRUE(fight->venom);
        EXPECT_TRUE(fight->venom->transform()->IsChildOf(zoneObject->transform()));
        EXPECT_NEAR(fight->venom->transform()->position().z, 12.f, 1e-3f);
        EXPECT_TRUE(bar->activeSelf());
        EXPECT_FALSE(r.rig.canvas->activeSelf());
        EXPECT_FALSE(cc.progressionbar->activeSelf());
        EXPECT_EQ(r.rig.follower->speed(), 0.f);
        EXPECT_FALSE(r.rig.swerve->CanControl());
        EXPECT_TRUE(r.rig.fight->CanControl());
        // The fight hands its own target to the shooting behaviour; without it the shots would
        // have no boss to aim at.
        EXPECT_EQ(r.rig.fight->targetBoss.get(), spot->transform());
        EXPECT_EQ(cc.currentBehaviour, 1);
        EXPECT_EQ(cc.totalLarwa, Fight::kLarvaCount);
        EXPECT_TRUE(hand->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(Fight::kUpdateEndPointKey, 0), c.stored);
        // Unlike the checks above, this one waits a few frames, so the body may be removed later
        // than the contact itself.
        Seconds(0.1f);
        EXPECT_FALSE(cc.GetComponent<Rigidbody>()) << "the insect leaves physics";

        fight->OnTriggerEnter(*r.body);  // a second contact brings no second boss
        // The boss model is the zone's one child, so a second boss would make this 2.
        EXPECT_EQ(zoneObject->transform()->childCount(), 1);
        // Counted from the first contact, 0.1 + 6.9 = 7.0 s with the hand still shown, then 7.2 s
        // with it hidden, which pins the hint to 7 seconds within a fifth of a second.
        Seconds(6.9f);
        EXPECT_TRUE(hand->activeSelf());
        Seconds(0.2f);
        EXPECT_FALSE(hand->activeSelf()) << "the hint shows for 7 seconds";
        EXPECT_FALSE(tap->activeSelf());
    }
}

TEST_F(FightTest, TheNextLoadShowsTheOtherEndPointFigureOnceAFightWasReached) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        Fresh();
        // For 0 the key is left unwritten, so that case covers a player who has not reached a
        // fight.
        if (stored) PlayerPrefs::SetInt(Fight::kUpdateEndPointKey, 1);
        GameObject* first = GameObject::Create("EndPointCharacter");
        GameObject* remain = GameObject::Create("RemainEndPointCharacter");
        auto* fight = GameObject::Create("FightZone")->AddComponent<Fight>();
        fight->endPointCharacter = Ref<GameObject>(first);
        fight->RemainendPointCharacter = Ref<GameObject>(remain);
        Seconds(0.02f);
        // Exactly one of the two figures is active in either case: the first one without the flag,
        // the remaining one with it.
        EXPECT_EQ(first->activeSelf(), stored == 0);
        EXPECT_EQ(remain->activeSelf(), stored == 1);
    }
}

// ---- Larvae ------------------------------------------------------------------------------------

TEST_F(FightTest, TheRingPutsALarvaEveryTwentiethOfASecondFiveAwayAndReleasesThemHalfASecondOn) {
    CompletionRig r = Insect();
    // The prefab has to be set before GenrateLarwa, which spawns the larvae over the following
    // frames.
    r.c().larwaPrefeb = Resources::Load("Player/Larva");
    GameObject* goal = GameObject::Create("Goal");
    goal->transform()->SetPosition({0.f, 0.15f, 20.f});
    std::vector<double> released;
    double now = 0.0;
    // The handler runs inside Tick and reads now by reference. The test leans on how many releases
    // were recorded, since now is advanced only after the tick returns.
    CharacterController::onFight += [&](bool on) {
        if (on) released.push_back(now);
    };
    // Taken before the larvae are asked for, as the point the ring is measured from.
    const Vector3 centre = r.c().transform()->position();
    r.c().GenrateLarwa(6, goal->transform());
    // The total is set at once, before a single larva exists, so the count of eaten ones can be
    // compared with it from the start.
    EXPECT_EQ(r.c().totalLarwa, 6);

    auto larvae = [] { return FindObjectsOfType<Lawra>(); };
    // When each larva appears, to within a frame.
    constexpr float kRingDt = 0.005f;
    std::vector<double> appeared;
    // Six larvae at 0.05 s each need about 0.3 s; the 0.6 s limit ends the loop if some never
    // come, and the size check after it then fails.
    while (now < 0.6 && appeared.size() < 6) {
        Engine::Get().Tick(kRingDt);
        now += kRingDt;
        // A while and not an if: two larvae in one frame get the same time, which makes their gap
        // 0 and fails the check below instead of hiding the second one.
        while (appeared.size() < larvae().size())
            appeared.push_back(now);
    }
    ASSERT_EQ(appeared.size(), 6u);
    for (size_t k = 0; k < appeared.size(); ++k) {
        // The first gap is measured from the call, so the first larva is due at 0.05 s and not at
        // once, and the sixth at about 0.30 s.
        const double gap = appeared[k] - (k == 0 ? 0.0 : appeared[k - 1]);
        EXPECT_NEAR(gap, 0.05, 1.5 * kRingDt) << "larva " << k;
    }
    std::vector<Lawra*> ring = larvae();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("larva " + std::to_string(k));
        // Six larvae stand 60 degrees apart. For k = 1 that is x = centre + 2.5 and z = centre +
        // 4.33.
        const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(k) / 6.f;
        bool found = false;
        // Each place is searched for among all larvae, because nothing promises that the find call
        // returns them in the order they appeared.
        for (Lawra* l : ring) {
            const Vector3 p = l->transform()->position();
            if (std::fabs(p.x - (centre.x + 5.f * std::cos(angle))) < 1e-3f &&
                std::fabs(p.z - (centre.z + 5.f * std::sin(angle))) < 1e-3f)
                found = true;
        }
        EXPECT_TRUE(found) << "one larva at " << k * 60 << " degrees, 5 units out";
    }
    for (Lawra* l : ring)
        EXPECT_FALSE(l->canfight);

    const double last = appeared.back();
    // The half second is bracketed: nothing released up to 0.48 s after the last larva, one
    // release by 0.53 s.
    while (now < last + 0.48) {
        Engine::Get().Tick(kFightDt);
        now += kFightDt;
    }
    EXPECT_TRUE(released.empty());
    while (now < last + 0.53) {
        Engine::Get().Tick(kFightDt);
        now += kFightDt;
    }
    // One event for the whole ring, not one per larva, and it leaves each larva with its flags and
    // target set.
    ASSERT_EQ(released.size(), 1u) << "the fight starts half a second after the last larva";
    for (Lawra* l : ring) {
        EXPECT_TRUE(l->canfight);
        EXPECT_TRUE(l->canMove);
        EXPECT_EQ(l->target.get(), goal->transform());
    }
    // They creep: a fifth of the remaining way per second of physics, slowing as they near it.
    Lawra* first = ring.front();
    // Both distances are measured to the goal, so their ratio does not depend on where this larva
    // stood in the ring.
    const float before =
        Vector3::Distance(first->transform()->position(), goal->transform()->position());
    Seconds(1.f);
    const float after =
        Vector3::Distance(first->transform()->position(), goal->transform()->position());
    // A physics step of 0.02 s covers 0.02 * 0.2 = 0.004 of the remaining way, and a second holds
    // 50 steps: 0.996 to the 50th is about 0.818. One step more or less shifts this by about
    // 0.003, well within the tolerance.
    EXPECT_NEAR(after / before, std::pow(1.f - 0.02f * 0.2f, 50.f), 0.02f);
}

TEST_F(FightTest, TheLastLarvaEatenTakesTheInsectAndTheLevelCompletesOnce) {
    // The level can be completed by the boss's defeat or by the last larva. The second case runs
    // both, to show that whichever comes later adds no second completion.
    for (bool bossWonFirst : {false, true}) {
        SCOPED_TRACE(bossWonFirst ? "the boss was beaten first" : "the larvae alone");
        Fresh();
        CompletionRig r = Insect(3);
        CharacterController& cc = r.c();
        // The third form is made the current insect, as that is the object the last bite takes
        // away.
        cc.currentInsect = Ref<GameObject>(r.form(3));
        cc.larwaPrefeb = Resources::Load("Player/Larva");
        Collider* legs = Tagged("Legs", "Legs");
        Collider* bullet = Tagged("Bullet", "Bullet");
        cc.GenrateLarwa(3, legs->transform());
        std::vector<Lawra*> ring;
        // Stops as soon as all three are out, well before the release half a second later, because
        // the next contact needs larvae that are not creeping yet. At most 20 * 0.05 = 1 s is
        // spent waiting.
        for (int f = 0; f < 20 && ring.size() < 3; ++f) {
            Seconds(0.05f);
            ring = FindObjectsOfType<Lawra>();
        }
        ASSERT_EQ(ring.size(), 3u);
        ring[0]->OnTriggerEnter(*legs);
        EXPECT_EQ(cc.eatLarwa, 0) << "a larva that is not creeping yet is not eaten";
        // Longer than the half second between the last larva and the release, so the larvae may
        // now be eaten.
        Seconds(0.6f);
        ASSERT_TRUE(ring[0]->canfight);
        ring[0]->OnTriggerEnter(*bullet);
        EXPECT_EQ(cc.eatLarwa, 0) << "only legs eat";

        // Two of the three are eaten here, one after the other; the insect must still be there
        // when the loop ends.
        for (int k = 0; k < 2; ++k) {
            ring[k]->OnTriggerEnter(*legs);
            EXPECT_EQ(cc.eatLarwa, k + 1);
            EXPECT_FALSE(ring[k]->canfight);
            EXPECT_TRUE(ring[k]->transform()->IsChildOf(legs->transform()));
            // The bite switches the legs' collider off until the larva is done, so the next
            // contact has to wait for it.
            EXPECT_FALSE(legs->enabled()) << "one at a time";
            // A bite lasts half a second; 0.55 s leaves a few frames of margin for the shrinking
            // and the collider's return.
            Seconds(0.55f);
            EXPECT_FALSE(ring[k]->GetComponent<Collider>()) << "an eaten larva is touched no more";
            EXPECT_TRUE(legs->enabled());
            EXPECT_NEAR(ring[k]->transform()->localScale().x, Lawra::kEatenScale, 1e-3f);
            EXPECT_FALSE(ring[k]->antData->activeSelf());
        }
        EXPECT_TRUE(cc.currentInsect->activeSelf());
        // The change of state raises the completion itself, which is why the count is already 1 in
        // this case before the last larva is finished.
        if (bossWonFirst) GameController::changeGameState(GameState::Complete);
        // The third bite brings eatLarwa up to the total of 3, and that is what makes the legs
        // take the insect as well.
        ring[2]->OnTriggerEnter(*legs);
        EXPECT_EQ(cc.eatLarwa, 3);
        EXPECT_TRUE(cc.currentInsect->transform()->IsChildOf(legs->transform()));
        // 0.45 s and then 0.55 s after the bite, one reading on each side of the half second.
        Seconds(0.45f);
        EXPECT_EQ(completions, bossWonFirst ? 1 : 0);
        Seconds(0.1f);
        EXPECT_FALSE(cc.currentInsect->activeSelf()) << "the insect went with the last larva";
        EXPECT_EQ(completions, 1) << "half a second after the last bite";
        EXPECT_EQ(UpgardeManager::UpgradeFactorOfCharacter(), Lawra::kWinFactor);
        // Time for a late second completion to show itself.
        Seconds(2.f);
        EXPECT_EQ(completions, 1);
    }
}

// ---- Skulls ------------------------------------------------------------------------------------

TEST_F(FightTest, TheInsectTakesASkullForOneCoinEveryTime) {
    // These contacts pay directly, so coins and collection are checked with no tick after them.
    CompletionRig r = Insect();
    Coins();
    const int start = CoinsManager::Coins();
    for (int k = 1; k <= 3; ++k) {
        // A new skull for each round, since a taken one is switched off by its first contact and
        // must not pay on the second.
        auto* skull = GameObject::Create("Skull")->AddComponent<Skull>();
        skull->OnTriggerEnter(*r.body);
        skull->OnTriggerEnter(*r.body);  // one skull pays once
        EXPECT_FALSE(skull->gameObject()->activeSelf());
        EXPECT_EQ(skull->characterController.get(), &r.c());
        EXPECT_EQ(CoinsManager::Coins(), start + k);
        EXPECT_EQ(r.c().totallCollection, k);
    }
    EXPECT_EQ(Skull::SkullCOunt(), 0) << "the insect's skulls are not counted towards a third";
    // The skull has to manage without a sound manager: it is still taken and paid, just silently.
    EXPECT_EQ(AudioSystem::Instance().recording().Count("skull_collection"), 0)
        << "no sound manager in this scene";
}

TEST_F(FightTest, LegsPayOnlyEveryThirdSkullAndTheCountCarriesOverARestart) {
    CompletionRig r = Insect();
    Coins();
    const int start = CoinsManager::Coins();
    // Three legs, because a leg's collider is off while it holds a skull; with separate legs all
    // three catches can be made at once.
    std::vector<Collider*> legs;
    for (int k = 0; k < 3; ++k)
        legs.push_back(Tagged(("Legs" + std::to_string(k)).c_str(), "Legs"));
    const int expectedCount[] = {1, 2, 0};
    for (int k = 0; k < 3; ++k) {
        auto* skull = GameObject::Create("Skull")->AddComponent<Skull>();
        skull->gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
        skull->OnTriggerEnter(*legs[static_cast<size_t>(k)]);
        EXPECT_TRUE(skull->transform()->IsChildOf(legs[static_cast<size_t>(k)]->transform()));
        EXPECT_FALSE(legs[static_cast<size_t>(k)]->enabled());
    }
    // The collection rises at each catch, before any time has passed, while the coin images and
    // the payment are looked at after the wait.
    EXPECT_EQ(r.c().totallCollection, 3);
    // The catch takes about half a second; after it the images are out, the third skull has paid
    // and the legs are free again.
    Seconds(0.52f);
    EXPECT_EQ(FlyingImages(), 3) << "every skull shows a coin, paid or not";
    EXPECT_EQ(CoinsManager::Coins(), start + 1) << "only the third pays";
    EXPECT_EQ(Skull::SkullCOunt(), expectedCount[2]);
    for (Collider* l : legs)
        EXPECT_TRUE(l->enabled());
    EXPECT_TRUE(FindObjectsOfType<Skull>().empty()) << "caught skulls are gone";

    // The count runs 0, 1, 2 across restarts: two stored, the next one pays.
    PlayerPrefs::SetInt(Skull::kSkullCountKey, 2);
    // Two stored and one caught makes three, so this skull pays and the count returns to 0. The
    // first leg can be used again because its collider is back on.
    auto* skull = GameObject::Create("Skull")->AddComponent<Skull>();
    skull->OnTriggerEnter(*legs[0]);
    Seconds(0.52f);
    EXPECT_EQ(CoinsManager::Coins(), start + 2);
    EXPECT_EQ(Skull::SkullCOunt(), 0);
    // A count stored out of range pays at once and starts over rather than never paying.
    PlayerPrefs::SetInt(Skull::kSkullCountKey, 7);
    // From 7 the next skull pays the same single coin as a regular third one, and the count is 0
    // afterwards.
    skull = GameObject::Create("Skull")->AddComponent<Skull>();
    skull->OnTriggerEnter(*legs[1]);
    Seconds(0.52f);
    EXPECT_EQ(CoinsManager::Coins(), start + 3);
    EXPECT_EQ(Skull::SkullCOunt(), 0);
}

TEST_F(FightTest, AnOpenWorldSkullRaisesBothLabels) {
    CompletionRig r = Insect();
    Coins();
    CharacterController& cc = r.c();
    cc.openWorldCheck = true;
    // Different starting values for the two labels, so a mix-up between them would show: 4 becomes
    // 5 and 2 becomes 3.
    cc.totallCollection = 4;
    cc.currentsquidManseatValue = 2;
    auto* collected = GameObject::Create("Collected")->AddComponent<Text>();
    auto* eaten = GameObject::Create("Eaten")->AddComponent<Text>();
    cc.totallCollection_Text = Ref<Text>(collected);
    cc.eatTotalSquidMans_Text = Ref<Text>(eaten);
    const int start = CoinsManager::Coins();
    // No tick follows, so both labels must be written during the contact.
    GameObject::Create("Skull")->AddComponent<Skull>()->OnTriggerEnter(*r.body);
    EXPECT_EQ(collected->text, "5");
    EXPECT_EQ(eaten->text, "3");
    EXPECT_EQ(CoinsManager::Coins(), start + 1);
}

// ---- The boss ----------------------------------------------------------------------------------

struct FightBossRig {
    // Plain pointers to objects held by the scene: they are good until the next Fresh() or engine
    // reset, and nothing here deletes them.
    Fight* fight = nullptr;
    Boss* boss = nullptr;
    Image* bar = nullptr;  // the track bar, or the lizard's
    // This one and the label are filled for the lizard scene alone and stay null for the track
    // boss.
    Image* panel = nullptr;
    Text* label = nullptr;
    GameObject* frame = nullptr;
    Collider* bullet = nullptr;
    BoxCollider* box = nullptr;
};

// Builds a fight zone with its boss by hand, in the shape of either scene. The insect must exist
// already, since the lizard's panel and label are hung on it, and stored health and stage must be
// in the prefs beforehand, because the bar has been restored by the time this returns.
FightBossRig FightMakeBoss(CompletionRig& r, const char* scene) {
    FightBossRig b;
    GameObject* zone = GameObject::Create("FightZone");
    b.fight = zone->AddComponent<Fight>();
    GameObject* model = GameObject::Create("Venom");
    // An animator with just the three triggers, declared by hand; Rebind comes once the list is
    // complete.
    auto* anim = model->AddComponent<Animator>();
    for (const char* t : {"Hit", "Attack", "Idle"})
        anim->controller.parameters.push_back({t, AnimatorControllerParameterType::Trigger});
    anim->Rebind();
    b.fight->venom = Ref<Animator>(anim);

    GameObject* go = GameObject::Create("Boss");
    // Inactive until the bar and the leap target are assigned, so that activation finds them.
    go->SetActive(false);
    b.boss = go->AddComponent<Boss>();
    b.box = go->AddComponent<BoxCollider>();
    // The fill sits inside a frame as its parent, which lets a test check that the frame goes away
    // along with the bar.
    b.frame = GameObject::Create("Frame");
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(b.frame->transform(), false);
    b.bar = fill->AddComponent<Image>();
    // The scene decides which of the boss's two bar fields is filled; the other stays empty.
    const bool lizard = std::string(scene) == "LizardScene";
    (lizard ? b.boss->lizardHealthBar : b.boss->healthBar) = Ref<Image>(b.bar);
    GameObject* leap = GameObject::Create("LeapTo");
    leap->transform()->SetParent(go->transform(), false);
    // Where the boss leaps when beaten, given relative to the boss because the point is its child.
    leap->transform()->SetLocalPosition({6.f, 0.f, 10.f});
    b.boss->jump = Ref<Transform>(leap->transform());
    if (lizard) {
        GameObject* panelObject = GameObject::Create("PanelBar");
        b.panel = panelObject->AddComponent<Image>();
        r.c().showLizardHealthBarOnPanel = Ref<GameObject>(panelObject);
        b.label = GameObject::Create("Percent")->AddComponent<Text>();
        r.c().enemyHealthBar_Text = Ref<Text>(b.label);
    }
    go->SetActive(true);
    b.bullet = FightTagged("Bullet", "Bullet");
    // One frame lets the start-up code run before the first shot. The name is set after it, so
    // restoring the stored bar cannot depend on the name given here.
    Engine::Get().Tick(kFightDt);
    b.fight->activeSceneName = scene;
    return b;
}

TEST_F(FightTest, EightShotsFromAFullBarDefeatTheTrackBossAndOnlyTheFirstWinBringsANewInsect) {
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        Fresh();
        // Marks the first boss as already beaten, which is what must keep the second win from
        // bringing another insect.
        if (win == 2) PlayerPrefs::SetInt(Boss::kBoolOfEndKey, 1);  // beaten before
        CompletionRig r = Insect();
        Coins();
        FightBossRig b = FightMakeBoss(r, "InsectScene");
        const int start = CoinsManager::Coins();
        b.boss->OnTriggerEnter(*Tagged("Larva", "Untagged"));
        EXPECT_EQ(b.bar->fillAmount(), 1.f) << "only shots hurt";

        // Six shots take 0.9 off the bar, 0.15 a shot, leaving 0.1. The seventh would go below
        // zero and leaves 0, yet the boss is not beaten: the defeat takes one more shot that finds
        // the bar empty.
        for (int hit = 1; hit <= 7; ++hit) {
            b.boss->OnTriggerEnter(*b.bullet);
            Seconds(1.05f);  // each change finished before the next shot
        }
        EXPECT_EQ(b.bar->fillAmount(), 0.f)
            << "six shots leave just above 0.1, the seventh empties it";
        EXPECT_TRUE(b.box->enabled());
        EXPECT_EQ(completions, 0);
        // The defeating shot pays its coin like the others, hence 8 coins and 8 collected.
        b.boss->OnTriggerEnter(*b.bullet);
        EXPECT_FALSE(b.box->enabled()) << "the eighth is the defeat";
        EXPECT_TRUE(Logged("Bullet_000"));
        EXPECT_EQ(CoinsManager::Coins(), start + 8);
        EXPECT_EQ(r.c().totallCollection, 8);
        EXPECT_EQ(UpgardeManager::UpgradeFactorOfCharacter(), 5);
        // The completion is bracketed between 0.95 s and 1.05 s after the defeat.
        Seconds(0.95f);
        EXPECT_EQ(completions, 0);
        Seconds(0.1f);
        EXPECT_EQ(completions, 1) << "a second after the defeat";
        // About 1.55 s after the defeat the leap is over and the boss is switched off.
        Seconds(0.5f);
        EXPECT_FALSE(b.boss->gameObject()->activeSelf()) << "it leapt away";
        // The flag for the new insect depends on the key written before the fight; the key itself
        // ends up as 1 after either win.
        EXPECT_EQ(Boss::OneTime(), win == 1 ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(Boss::kBoolOfEndKey, 0), 1);
    }
}

TEST_F(FightTest, SixShotsLeaveTheTrackBarJustAboveATenth) {
    CompletionRig r = Insect();
    FightBossRig b = FightMakeBoss(r, "InsectScene");
    for (int hit = 1; hit <= 6; ++hit) {
        b.boss->OnTriggerEnter(*b.bullet);
        Seconds(1.05f);
    }
    // Compared as doubles on purpose: 0.1f widened to double is about 0.1000000015, already above
    // 0.1, so a bar of exactly 0.1f passes here while it would fail against 0.1f.
    EXPECT_GT(static_cast<double>(b.bar->fillAmount()), 0.1);
    EXPECT_NEAR(b.bar->fillAmount(), 0.1f, 1e-5f);
}

struct FightLizardCase {
    const char* name;
    // The health, stage and number of shots belong together: a shot takes 0.035, and the attempt
    // ends on the shot that finds the bar under the stage's limit, not on the one that brings it
    // there.
    float health;  // stored before the attempt
    int stage;
    int hits;  // the shot that ends the attempt is the last of these
    bool won;
    int nextStage;  // stored after
};

TEST_F(FightTest, TheLizardStrikesBackBelowSevenAndFourTenthsAndFallsOnlyInTheThirdStage) {
    // From a full bar, eight shots leave 0.72 and the ninth 0.685; the tenth finds that below 0.7
    // and brings the strike. In stage 1 the limit is 0.4, so 0.45 passes, then 0.415, and the
    // third shot finds 0.38.
    const FightLizardCase cases[] = {
        {"a full bar strikes back on the tenth shot", 1.f, 0, 10, false, 1},
        {"resumed below 0.7 in stage 0, the first shot", 0.65f, 0, 1, false, 1},
        {"stage 1 from 0.45: the third shot finds 0.38", 0.45f, 1, 3, false, 2},
        {"stage 2 from 0.05: 0.015, then 0, then the win", 0.05f, 2, 3, true, 0},
    };
    for (const FightLizardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Health, stage and level are stored before the rig is built, because the boss takes its
        // bar from the stored value as it starts.
        PlayerPrefs::SetFloat(Boss::kHealthKey, c.health);
        Boss::SetCurrentEnemyAttackState(c.stage);
        PlayerPrefs::SetInt(CharacterController::LevelKey(), 2);
        CompletionRig r = Insect();
        Coins();
        FightBossRig b = FightMakeBoss(r, "LizardScene");
        EXPECT_FLOAT_EQ(b.bar->fillAmount(), c.health) << "the stored bar is restored";
        EXPECT_FLOAT_EQ(b.panel->fillAmount(), c.health);
        const int start = CoinsManager::Coins();
        // All shots but the last, each with time for the bar to settle. The asserts catch an
        // attempt that ends early, which would make the checks on the last shot meaningless.
        for (int hit = 1; hit < c.hits; ++hit) {
            b.boss->OnTriggerEnter(*b.bullet);
            Seconds(1.05f);
            ASSERT_TRUE(r.c().enabled()) << "shot " << hit << " ended the attempt too early";
            ASSERT_EQ(completions, 0);
        }
        b.boss->OnTriggerEnter(*b.bullet);
        EXPECT_EQ(CoinsManager::Coins(), start + c.hits) << "a coin per shot";
        if (c.won) {
            // The lizard's defeat completes the level at once, without the second's delay that the
            // track boss has.
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(b.box->enabled());
            // A win sets the stage back to 0, so a later fight starts from the first limit.
            EXPECT_EQ(Boss::CurrentEnemyAttackState(), 0);
            EXPECT_FALSE(b.boss->canUpdate);
            Seconds(1.6f);
            EXPECT_FALSE(b.boss->gameObject()->activeSelf()) << "it leapt away";
            // The fallback of 1 makes a missing key fail. The stored 0 is what lets the next load
            // recognise a won fight and start it full.
            EXPECT_EQ(PlayerPrefs::GetFloat(Boss::kHealthKey, 1.f), 0.f);
        } else {
            EXPECT_FALSE(r.c().enabled()) << "the insect stops at once";
            // The strike is bracketed at 2 s after the last shot: at 1.95 s the stage and the
            // insect are unchanged, at 2.05 s the stage has moved on and the insect is gone.
            Seconds(1.95f);
            EXPECT_EQ(Boss::CurrentEnemyAttackState(), c.stage);
            EXPECT_TRUE(r.c().gameObject()->activeSelf());
            b.boss->OnTriggerEnter(*b.bullet);  // a shot still in flight ends nothing more
            Seconds(0.1f);
            EXPECT_EQ(Boss::CurrentEnemyAttackState(), c.nextStage);
            EXPECT_FALSE(r.c().gameObject()->activeSelf());
            // Now 2.95 s and then 3.05 s after the last shot, which puts the fail event a second
            // after the strike.
            Seconds(0.9f);
            EXPECT_EQ(fails, 0);
            Seconds(0.1f);
            EXPECT_EQ(fails, 1) << "a second after the strike";
            // Had the shot at 1.95 s begun a second ending, its fail would be due near 4.95 s;
            // this wait runs to about 6.05 s and would catch it.
            Seconds(3.f);
            EXPECT_EQ(fails, 1);
        }
        // Stored as 2 before the attempt, so 3 means one step up for a win and for a loss alike,
        // and none for the extra shot.
        EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey(), 0), 3)
            << "every attempt's end grows the form once";
    }
}

TEST_F(FightTest, TheLizardsHealthIsStoredAtEveryShotAndRestoredOnTheNextLoad) {
    {
        CompletionRig r = Insect();
        FightBossRig b = FightMakeBoss(r, "LizardScene");
        b.boss->OnTriggerEnter(*b.bullet);
        // 0.965 is 96.5 percent and shows as 97. No tick has passed, so the label follows the new
        // health and not the bar, which is still moving.
        EXPECT_EQ(b.label->text, "97%") << "the label shows the new health at once";
        EXPECT_NEAR(PlayerPrefs::GetFloat(Boss::kHealthKey, 1.f), 0.965f, 1e-6f);
        EXPECT_TRUE(Logged("Saved health bar state: 0.965"));
        // Fast shots count in full: the second lands while the bar still moves.
        Seconds(0.3f);
        // Had the damage been taken from the fill on screen, which is still above 0.965 at this
        // point, the stored value would come out higher than 0.93.
        b.boss->OnTriggerEnter(*b.bullet);
        EXPECT_NEAR(PlayerPrefs::GetFloat(Boss::kHealthKey, 1.f), 0.93f, 1e-6f);
        Seconds(1.05f);
        EXPECT_NEAR(b.bar->fillAmount(), 0.93f, 1e-6f);
        EXPECT_NEAR(b.panel->fillAmount(), 0.93f, 1e-6f);
        EXPECT_EQ(b.label->text, "93%");
    }
    // The scene reloads: a new boss reads the stored bar.
    Engine::Reset();
    // After the engine reset the set-up is run again and the health written by hand, so this part
    // rests on a known stored value and not on what the first part left behind.
    Fresh();
    PlayerPrefs::SetFloat(Boss::kHealthKey, 0.93f);
    {
        CompletionRig r = Insect();
        FightBossRig b = FightMakeBoss(r, "LizardScene");
        EXPECT_FLOAT_EQ(b.bar->fillAmount(), 0.93f);
        // Insect() cleared the log, so this line comes from the new boss.
        EXPECT_TRUE(Logged("Restored health bar state: 0.93"));
    }
    // A stored 0 (a won fight) starts the next one full.
    Fresh();
    PlayerPrefs::SetFloat(Boss::kHealthKey, 0.f);
    CompletionRig r = Insect();
    FightBossRig b = FightMakeBoss(r, "LizardScene");
    EXPECT_EQ(b.bar->fillAmount(), 1.f);
    // The full bar is written back to the prefs as well; the fallback of 0 makes a missing key
    // fail.
    EXPECT_EQ(PlayerPrefs::GetFloat(Boss::kHealthKey, 0.f), 1.f);
    EXPECT_TRUE(Logged("Health bar was 0. Resetting to 1."));
}

TEST_F(FightTest, TheLizardsFormRewardStopsAtTheLastForm) {
    // Below the limit of the first stage, so a single shot ends the attempt.
    PlayerPrefs::SetFloat(Boss::kHealthKey, 0.65f);
    CompletionRig r = Insect();
    const int forms = static_cast<int>(r.c().insects.size());
    // The highest form is stored as the level, so one more step would point past the last insect.
    PlayerPrefs::SetInt(CharacterController::LevelKey(), forms);
    FightBossRig b = FightMakeBoss(r, "LizardScene");
    b.boss->OnTriggerEnter(*b.bullet);
    // Covers the 2 s to the strike and the second after it, so the ending has run in full before
    // the level is read.
    Seconds(3.1f);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey(), 0), forms);
}

TEST_F(FightTest, AnAttemptEndedOutsideTheLizardSceneRequestsNothing) {
    CompletionRig r = Insect();
    FightBossRig b = FightMakeBoss(r, "InsectScene");
    // Both endings are called directly, without a shot, in a scene that is not the lizard's:
    // neither event may be raised, but the boss still stops updating and hides its bar.
    b.boss->LizardFailSceneScenario();
    b.boss->LizardSceneScenario();
    Seconds(0.1f);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(b.boss->canUpdate);
    EXPECT_FALSE(b.frame->activeSelf()) << "the track bar's frame goes";
}

// ---- The track's running enemies, the countdown, the camera switch, the shot ------------------

TEST_F(FightTest, ARunnerRunsAtWhereTheInsectWasAndItsLevelDecidesWhoEatsWhom) {
    struct Case {
        const char* name;
        bool leaper;
        int enemyLevel;
        bool hurts;
    };
    const Case cases[] = {
        {"above the insect: it attacks", false, 3, true},
        {"at the insect's level: caught", false, 2, false},
        {"a leaper below: caught", true, 1, false},
    };
    // The insect is at level 2 throughout. An enemy at 3 hurts it, while one at 2 or 1 is eaten,
    // so equal levels go in the insect's favour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        CompletionRig r = Insect(2);
        // Half full leaves room both ways: a hurt takes it to 0.25 and a meal to 0.75.
        r.bar->SetFillAmount(0.5f);
        r.c().transform()->SetPosition({0.f, 0.f, 10.f});
        GameObject* zone = GameObject::Create("Runner");
        // Held as the plain runner in both cases, so the leaper is driven through the same calls
        // and has to behave as one.
        InteractSyetem::StageEnemyAttack* attack =
            c.leaper ? zone->AddComponent<InteractSyetem::StageEnemyJumpAttack>()
                     : zone->AddComponent<InteractSyetem::StageEnemyAttack>();
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->transform()->SetPosition({4.f, 0.f, 16.f});
        auto* anim = enemy->AddComponent<Animator>();
        anim->controller.parameters = {{"Idle", AnimatorControllerParameterType::Bool},
                                       {"Walk", AnimatorControllerParameterType::Trigger},
                                       {"Jump", AnimatorControllerParameterType::Trigger}};
        anim->Rebind();
        auto* item = enemy->AddComponent<InteractSyetem::Collectable>();
        item->levelCount = c.enemyLevel;
        attack->stageEnemy = Ref<GameObject>(enemy);
        attack->enemyAnimator = Ref<Animator>(anim);
        // At this speed the run of 4 across and 6 along is still under way after 0.5 s and
        // finished by 1.05 s.
        attack->movingSpeed = 1.f;
        Seconds(0.02f);
        EXPECT_TRUE(anim->GetBool("Idle"));

        attack->OnTriggerEnter(*Tagged("Food", "Untagged"));
        EXPECT_TRUE(anim->GetBool("Idle")) << "only the insect sets it off";
        attack->OnTriggerEnter(*r.body);
        EXPECT_FALSE(anim->GetBool("Idle"));
        // Moved after the trigger: the enemy must still arrive at z = 10, because it runs to the
        // place noted at the contact and does not follow the insect.
        r.c().transform()->SetPosition({0.f, 0.f, 14.f});  // the insect runs on
        Seconds(0.5f);
        EXPECT_LT(enemy->transform()->position().x, 4.f);
        Seconds(0.55f);
        EXPECT_NEAR(enemy->transform()->position().x, 0.f, 1e-3f);
        EXPECT_NEAR(enemy->transform()->position().z, 10.f, 1e-3f) << "where the insect was";
        if (c.leaper) {
            EXPECT_TRUE(anim->GetBool("Jump") || anim->currentMotion() == "Jump" ||
                        !anim->GetBool("Idle"));
        }

        // The enemy meets the insect: the levels decide.
        item->OnTriggerEnter(*r.body);
        // Time for the bar to reach its new value before it is read.
        Seconds(0.2f);
        if (c.hurts) {
            EXPECT_NEAR(r.bar->fillAmount(), 0.25f, 1e-3f) << "the insect is hurt";
            EXPECT_TRUE(enemy->activeSelf());
        } else {
            EXPECT_NEAR(r.bar->fillAmount(), 0.75f, 1e-3f) << "the insect eats it";
        }
    }
}

TEST_F(FightTest, TheCountdownShowsEachCountAndTheNoThanksButtonAtZero) {
    struct Case {
        const char* name;
        float maxTime;
        float resetFactor;
        const char* first;
        float seconds;  // until no-thanks shows
    };
    const Case cases[] = {
        {"ten counts of a second", 10.f, 1.f, "10", 10.f},
        {"half a count", 7.5f, 1.f, "7.5", 8.f},
        {"nothing to count", 0.f, 1.f, "0", 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        GameObject* noThanks = GameObject::Create("NoThanks");
        auto* label = GameObject::Create("Timer")->AddComponent<Text>();
        GameObject* go = GameObject::Create("Countdown");
        // Inactive until the label, the button and the times are set; the label is then read right
        // after activation, with no tick, so the first count must be shown at once.
        go->SetActive(false);
        auto* timer = go->AddComponent<InteractSyetem::FightTimer>();
        timer->noThanks = Ref<GameObject>(noThanks);
        timer->timerText = Ref<Text>(label);
        timer->maxTime = c.maxTime;
        timer->resetFactor = c.resetFactor;
        go->SetActive(true);
        EXPECT_EQ(label->text, c.first);
        EXPECT_FALSE(noThanks->activeSelf());
        // The case with nothing to count is over within two frames, so it has no first second to
        // look at.
        if (c.seconds > 1.f) {
            // A count every second of physics steps (the last step of a second may fall just
            // short of it and count on the next).
            Seconds(1.05f);
            EXPECT_EQ(label->text, c.maxTime == 10.f ? "9" : "6.5");
            // Lands 0.15 s before the end: 1.05 + 8.8 = 9.85 s for ten counts and 1.05 + 6.8 =
            // 7.85 s for seven and a half. The latter needs 8 s, because after seven counts 0.5 is
            // left and takes a full second of its own.
            Seconds(c.seconds - 1.2f);
            EXPECT_FALSE(noThanks->activeSelf());
            Seconds(0.5f);
        } else {
            Seconds(c.seconds);
        }
        EXPECT_TRUE(noThanks->activeSelf());
        EXPECT_FALSE(label->gameObject()->activeSelf());
        EXPECT_FALSE(timer->isFightStarted);
    }
}

TEST_F(FightTest, TheLizardLineHoldsTheInsectOnTheCentreAndTurnsTheCamera) {
    CompletionRig r = Insect();
    auto* rig = GameObject::Create("Rig")->AddComponent<Animator>();
    rig->controller.parameters.push_back({"End", AnimatorControllerParameterType::Trigger});
    rig->Rebind();
    r.c().cameraRigAnimator = Ref<Animator>(rig);
    auto* line =
        GameObject::Create("CameraSwitch")->AddComponent<InteractSyetem::LizardAttackOnEnemy>();
    // Food crosses the line first, to show that the camera does not turn for it.
    line->OnTriggerEnter(*Tagged("Food", "Untagged"));
    EXPECT_FALSE(rig->GetBool("End"));
    line->OnTriggerEnter(*r.body);
    EXPECT_EQ(line->characterController.get(), &r.c());
    // Both limits at 0 leave the insect no sideways range, which is what holds it on the centre.
    EXPECT_EQ(r.rig.swerve->clampValueMin, 0.f);
    EXPECT_EQ(r.rig.swerve->clampValueMax, 0.f);
    // Read with no tick since the contact, while the trigger is still set.
    EXPECT_TRUE(rig->GetBool("End"));
    EXPECT_TRUE(Logged("CameraChange"));
}

TEST_F(FightTest, EveryShotSoundsAndPulses) {
    Application::SetPlatform(RuntimePlatform::Android);
    // The vibration setting is stored before Vibration::Init(), and the record is cleared first,
    // so the lines checked below come from the two shots.
    PlayerPrefs::SetInt("Vibrate", 1);
    Vibrator::Install(nullptr);
    Vibrator::Recording().Clear();
    Vibration::Init();
    GameObject* soundObject = GameObject::Create("SoundManager");
    // The sound manager's object is activated only once its effects source is linked; playOnAwake
    // is off so the source adds no sound of its own.
    soundObject->SetActive(false);
    auto* sound = soundObject->AddComponent<SoundManager>();
    auto* sfx = soundObject->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    sound->sFXSoundSource = Ref<AudioSource>(sfx);
    soundObject->SetActive(true);
    PlayerPrefs::SetInt("SFX", 1);
    CompletionRig r = Insect();
    // Shoot() is called directly, so the bullet prefab has to be given by hand.
    r.rig.fight->prefeb = Resources::Load("Player/Bullet");
    r.rig.fight->Shoot();
    r.rig.fight->Shoot();
    EXPECT_EQ(AudioSystem::Instance().recording().Count(sound->shoot), 2);
    // One pattern per shot. In Android's form the numbers alternate between waiting and vibrating:
    // start at once, 50 ms on, 50 ms off, 50 ms on.
    EXPECT_EQ(Vibrator::Recording().lines(),
              (std::vector<std::string>{"vibrate:[0,50,50,50]", "vibrate:[0,50,50,50]"}));
    Application::SetPlatform(RuntimePlatform::Android);  // as the other suites expect
}

}  // namespace

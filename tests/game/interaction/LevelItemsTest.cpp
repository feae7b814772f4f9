/*
 * Checks track items, hurdles, end-point items and jump ramps by calling their trigger and
 * collision handlers directly, so the test decides when a contact happens and in what order. Start
 * builds the insect rig, hooks the fail and complete counters, stores the body collider in player
 * and runs a frame; tests then hand that collider, or an untagged segment's, to the handlers. Bar
 * changes, throws and the shrinking of the insect play out over frames, so Settle or Frames has to
 * run before their end values are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/Hurdle.h"
#include "game/interaction/JumpTrigger.h"
#include "game/interaction/MoltaraHurdle.h"
#include "game/interaction/SpikeHurdle.h"
#include "tests/game/player/CompletionRig.h"
#include "tests/game/player/PlayerTest.h"

using InteractSyetem::Collectable;
using InteractSyetem::JumpTrigger;

namespace {

struct LevelItemsTest : PlayerTest {
    void SetUp() override {
        PlayerTest::SetUp();
        GameController::gameState = GameState::Gameplay;
    }
    void TearDown() override {
        JumpTrigger::onJumpTrigger.Clear();
        PlayerTest::TearDown();
    }

    // A rig that has started, with the bus counting what the items ask for.
    CompletionRig Start(int stage) {
        CompletionRig r = CompletionRig::Build(stage);
        // The handlers write to this fixture's counters through this, so they must not be raised
        // once the fixture is gone.
        GameController::onLevelFail += [this] { ++fails; };
        GameController::onLevelComplete += [this] { ++completes; };
        player = r.body;
        Frames(1);
        // Sent after the first frame, so that components which subscribe while starting up also
        // hear the change.
        GameController::changeGameState.Invoke(GameState::Gameplay);
        return r;
    }
    static Collectable* Item(int levelCount, CollectionType type = CollectionType::onGround) {
        GameObject* go = GameObject::Create("Item" + std::to_string(levelCount));
        go->AddComponent<SphereCollider>()->isTrigger = true;
        auto* item = go->AddComponent<Collectable>();
        item->levelCount = levelCount;
        item->collectionType = type;
        return item;
    }
    // A body segment below the insect: part of its hierarchy, without the "Player" tag.
    static SphereCollider* Segment(CompletionRig& r, const char* name) {
        // The missing tag matters: hurdles must still find the controller by looking up the
        // hierarchy, while a jump ramp must not take a segment for the player.
        return PlayerRig::Child(r.c().gameObject(), name)->AddComponent<SphereCollider>();
    }
    static void Settle() { Frames(8); }  // the 0.1 s bar tween and its check

    // Null until Start has run, so call Start before passing it to a handler.
    Collider* player = nullptr;
    int fails = 0;
    int completes = 0;
};

struct EatCase {
    const char* name;
    int stage;
    int itemLevel;
    bool eaten;
    float startFill;
    // For an eaten item this is the fill after one entry, as the second is skipped: 0.5 + 0.25 =
    // 0.75. For the bigger item both entries count: 0.75 - 0.25 - 0.25 = 0.25.
    float fillAfterTwoEntries;
};

TEST_F(LevelItemsTest, TrackItemsAreEatenUpToTheInsectsStageAndHurtAbove) {
    const EatCase cases[] = {
        {"same level: eaten once, fills a quarter", 3, 3, true, 0.5f, 0.75f},
        {"smaller: eaten", 3, 1, true, 0.5f, 0.75f},
        {"one above: hurts on every entry and stays", 3, 4, false, 0.75f, 0.25f},
    };
    for (const EatCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Gives each case a fresh world. The framework also calls SetUp before the body and
        // TearDown after it, so both have to tolerate running twice in a row.
        SetUp();
        CompletionRig r = Start(k.stage);
        r.c().gameObject()->tag = "Player";
        r.bar->SetFillAmount(k.startFill);
        Collectable* item = Item(k.itemLevel);
        item->OnTriggerEnter(*player);
        Settle();
        EXPECT_EQ(item->gameObject()->activeSelf(), !k.eaten);
        if (!k.eaten) item->OnTriggerEnter(*player);  // an eaten item is gone
        Settle();
        EXPECT_NEAR(r.bar->fillAmount(), k.fillAfterTwoEntries, 1e-4f);
        EXPECT_EQ(r.c().currentLevelCount, k.stage);
        TearDown();
    }
}

TEST_F(LevelItemsTest, LabelsShowTwoDigitsAndColourByEdibility) {
    CompletionRig r = Start(3);
    Collectable* small = Item(5);
    Collectable* big = Item(12);
    for (Collectable* c : {small, big}) {
        c->levelNumberText = PlayerRig::Child(c->gameObject(), "Number")->AddComponent<Text>();
    }
    Frames(1);
    EXPECT_EQ(small->levelNumberText->text, "05");
    EXPECT_EQ(big->levelNumberText->text, "12");
    // The rig is at stage 3, so green on the level 5 item shows that the colour follows the number
    // sent with the event, and that an equal level counts as edible.
    CharacterController3::CharacterController::onCharacterUpdate.Invoke(5);
    EXPECT_EQ(small->levelNumberText->color, Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(big->levelNumberText->color, Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(LevelItemsTest, AtMostThreeGrowthPulsesPerStageWhileEveryItemStillFills) {
    CompletionRig r = Start(2);
    r.c().gameObject()->tag = "Player";
    r.bar->SetFillAmount(0.f);
    int pulses = 0;
    auto eat = [&] {
        Item(2)->OnTriggerEnter(*player);
        // Read straight after the contact, because the frames that follow let the animation finish
        // and the flag would no longer show it.
        if (r.c().isBoneAnimating) ++pulses;
        Frames(40);  // let the ripple finish
    };
    eat();
    eat();
    eat();
    EXPECT_EQ(pulses, 3);
    EXPECT_NEAR(r.bar->fillAmount(), 0.75f, 1e-4f);
    // Makes room in the bar: at 0.75 a fourth meal would fill it and start a new stage, hiding the
    // pulse limit. With 0.5 left, the next meal ends at 0.75 within the same stage.
    Item(9)->OnTriggerEnter(*player);  // a bigger one takes a quarter back
    Settle();
    eat();
    EXPECT_EQ(pulses, 3) << "the fourth item of the stage plays no pulse";
    EXPECT_NEAR(r.bar->fillAmount(), 0.75f, 1e-4f);
    eat();  // fills the bar: stage 3, count cleared
    EXPECT_EQ(r.c().currentLevelCount, 3);
    eat();
    EXPECT_EQ(pulses, 4) << "a new stage pulses again";
}

TEST_F(LevelItemsTest, EndPointRowPaysOneCoinPerItemAndCompletesOnTheFirstBiggerOne) {
    CompletionRig r = Start(3);
    r.c().gameObject()->tag = "Player";
    GameObject::Create("Coins")->AddComponent<CoinsManager>();
    // Payment is measured against this starting balance, so the test does not depend on what the
    // balance was before.
    const int start = CoinsManager::Coins();
    std::vector<Collectable*> row;
    for (int level = 1; level <= 5; ++level) {
        Collectable* item = Item(level, CollectionType::onEndPoint);
        item->x1Point = Ref<GameObject>(PlayerRig::Child(item->gameObject(), "x1"));
        item->x2Point = Ref<GameObject>(PlayerRig::Child(item->gameObject(), "x2"));
        GameObject* part = GameObject::Create("Part");
        // Gravity starts off, so finding it on later proves that the item released its piece.
        part->AddComponent<Rigidbody>()->useGravity = false;
        item->endPointPart = Ref<GameObject>(part);
        row.push_back(item);
    }
    // All five contacts land without a frame between them. At stage 3, levels 1 to 3 pay a coin
    // each, level 4 completes the level and level 5 finds it already completed.
    for (Collectable* item : row)
        item->OnTriggerEnter(*player);
    EXPECT_EQ(CoinsManager::Coins(), start + 3);
    EXPECT_EQ(completes, 1) << "the fifth item, also too big, does not complete again";
    EXPECT_TRUE(row[0]->endPointPart->GetComponent<Rigidbody>()->useGravity);
    EXPECT_FALSE(row[3]->endPointPart->GetComponent<Rigidbody>()->useGravity);
    Frames(50);  // the 0.7 s throw
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(row[static_cast<size_t>(i)]->gameObject()->activeSelf());
    EXPECT_TRUE(row[3]->gameObject()->activeSelf());
    EXPECT_FALSE(r.c().currentInsect->activeSelf()) << "the form goes 0.4 s after the bigger item";
    // Brings the total to 130 frames since the contacts, enough for the 2 s delay; the reference
    // then reads as false because its target was destroyed.
    Frames(80);
    EXPECT_FALSE(row[0]->endPointPart) << "the dropped piece is destroyed after 2 s";
}

TEST_F(LevelItemsTest, HurdleTakesOneQuarterForTwoBodySegments) {
    CompletionRig r = Start(2);
    r.bar->SetFillAmount(0.75f);
    auto* hurdle = GameObject::Create("Hurdle")->AddComponent<InteractSyetem::Hurdle>();
    auto* spikes = GameObject::Create("Spikes")->AddComponent<InteractSyetem::SpikeHurdle>();
    auto* spikeZone = spikes->gameObject()->AddComponent<BoxCollider>();
    SphereCollider* head = Segment(r, "Head");
    SphereCollider* tail = Segment(r, "Tail");
    // Both segments hit before the bar moves, as when a long body crosses one hurdle. Only the
    // first may cost a quarter: 0.75 to 0.5 here, then 0.5 to 0.25 for the spikes.
    hurdle->OnTriggerEnter(*head);
    hurdle->OnTriggerEnter(*tail);
    Settle();
    EXPECT_NEAR(r.bar->fillAmount(), 0.5f, 1e-4f);
    EXPECT_EQ(hurdle->characterController.get(), &r.c())
        << "the controller is found above a segment";
    spikes->OnTriggerEnter(*head);
    spikes->OnTriggerEnter(*tail);
    Settle();
    EXPECT_NEAR(r.bar->fillAmount(), 0.25f, 1e-4f) << "spikes too take one quarter";
    EXPECT_FALSE(spikeZone->enabled());
}

TEST_F(LevelItemsTest, FatalHurdleFailsOnceOnTwoContactsAndFreezesEveryTime) {
    CompletionRig r = Start(4);
    r.c().gameObject()->tag = "Player";
    auto* fatal = GameObject::Create("Fatal")->AddComponent<Moltara::Hurdle>();
    fatal->OnTriggerEnter(*player);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(fatal->isDestroy);
    EXPECT_FALSE(r.camera->enabled());
    EXPECT_TRUE(r.rb->isKinematic);
    EXPECT_FALSE(r.body->enabled());
    // Undoes the freeze by hand, so the checks after the second contact can tell a renewed freeze
    // from one left over from the first.
    r.rb->isKinematic = false;
    r.body->SetEnabled(true);
    fatal->OnTriggerEnter(*player);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(r.rb->isKinematic) << "every contact freezes the body";
    EXPECT_FALSE(r.body->enabled());
    GameObject* form = r.c().currentInsect.get();
    // Shake 0.2 s, half turn 0.35 s, shrink 0.4 s: the form goes at 0.95 s.
    Frames(54);
    EXPECT_TRUE(form->activeSelf());
    Frames(8);
    EXPECT_FALSE(form->activeSelf());
    EXPECT_NEAR(r.c().transform()->localScale().x, 0.f, 1e-4f);
}

TEST_F(LevelItemsTest, JumpTriggerSpentByAnotherColliderNeverStartsAJump) {
    CompletionRig r = Start(2);
    r.c().gameObject()->tag = "Player";
    int jumps = 0;
    JumpTrigger::Subscribe([&] { ++jumps; });
    auto make = [] {
        auto* ramp = GameObject::Create("Ramp")->AddComponent<JumpTrigger>();
        ramp->hurdlCollider = Ref<Collider>(ramp->gameObject()->AddComponent<BoxCollider>());
        return ramp;
    };
    auto bump = [](JumpTrigger* ramp, Collider* by) {
        Collision hit;
        hit.collider = Ref<Collider>(by);
        // Only the collider is filled in. The direct call also reaches a ramp whose own collider
        // is already disabled, so the second bump below really tests the triggered flag.
        ramp->OnCollisionEnter(hit);
    };
    JumpTrigger* spent = make();
    // The first contact uses up the ramp whoever makes it: the untagged tail sets triggered
    // without a jump, and the player's later contact is then ignored, leaving the ramp's collider
    // enabled.
    bump(spent, Segment(r, "Tail"));  // untagged part of the insect
    bump(spent, player);
    EXPECT_TRUE(spent->triggered);
    EXPECT_EQ(jumps, 0);
    EXPECT_FALSE(r.rig.jump->CanControl());
    EXPECT_TRUE(spent->hurdlCollider->enabled());

    // A fresh ramp works for the same insect, so being spent belongs to each ramp and not to the
    // player.
    JumpTrigger* ramp = make();
    bump(ramp, player);
    bump(ramp, player);
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(r.rig.jump->CanControl());
    EXPECT_FALSE(ramp->hurdlCollider->enabled());
}

}  // namespace

/*
 * Pins down the arithmetic and the event order of HealthSystem, which needs no engine or scene
 * here. A Recorder subscribes to the four events and turns each into a line of text, so a test can
 * compare the whole sequence at once. Health starts at 100, and the numbers in the tests follow
 * from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/utils/HealthSystem.h"

namespace {
using ZareVizEvado::HealthSystem::HealthSystem;

// Every event as a line, in the order raised.
struct Recorder {
    std::vector<std::string> lines;
    // The handlers keep this Recorder's address, so it has to stay in place for as long as the
    // watched health can raise events.
    void Watch(HealthSystem& h) {
        h.OnDeath += [this] { lines.push_back("death"); };
        h.OnTakeDamage += [this](float a, Vector3 p) {
            // Casting cuts off fractions and only x of the hit position is kept, so tests use
            // whole numbers.
            lines.push_back("hit " + std::to_string(static_cast<int>(a)) + " at " +
                            std::to_string(static_cast<int>(p.x)));
        };
        h.OnHealDamage +=
            [this](float a) { lines.push_back("heal " + std::to_string(static_cast<int>(a))); };
        h.OnRevive += [this] { lines.push_back("revive"); };
    }
};
using Lines = std::vector<std::string>;

TEST(HealthSystemTest, AFatalHitRaisesDeathOnceThenTheHitAndDeadRecordsIgnoreMore) {
    HealthSystem h;
    Recorder r;
    r.Watch(h);
    h.TakeDamage(80.f, {0, 0, 0});
    r.lines.clear();
    h.TakeDamage(30.f, {7, 0, 0});  // at 20
    // 100 - 80 leaves 20, and 20 - 30 gives -10: a fatal hit is not clamped at zero.
    EXPECT_FLOAT_EQ(h.currentHealth(), -10.f);
    EXPECT_FALSE(h.isAlive());
    h.TakeDamage(5.f, {1, 0, 0});
    h.HealDamage(50.f);
    h.Death();
    EXPECT_FLOAT_EQ(h.currentHealth(), -10.f);
    EXPECT_EQ(r.lines, (Lines{"death", "hit 30 at 7"}));
}

struct AmountCase {
    const char* what;
    float damageFirst;  // taken before the step under test
    bool heal;          // else damage
    float amount;
    float expected;
    bool alive;
};

TEST(HealthSystemTest, HealsAndHitsAreBoundedOnlyWhereSaid) {
    // Traced from 100: 20 damage and a heal of 50 would make 130, capped to 100. A hit of -30
    // gives 130, as hits have no cap. After 90 damage a heal of -20 goes from 10 to -10, still
    // alive.
    const AmountCase cases[] = {
        {"heal capped at the maximum", 20.f, true, 50.f, 100.f, true},
        {"negative hit heals past the maximum", 0.f, false, -30.f, 130.f, true},
        {"negative heal lowers with no death check", 90.f, true, -20.f, -10.f, true},
        {"hit to exactly zero is fatal", 0.f, false, 100.f, 0.f, false},
    };
    for (const AmountCase& c : cases) {
        HealthSystem h;
        Recorder r;
        // Happens before Watch, so the preparing hit leaves no line.
        if (c.damageFirst) h.TakeDamage(c.damageFirst, {});
        r.Watch(h);
        if (c.heal) {
            h.HealDamage(c.amount);
        } else {
            h.TakeDamage(c.amount, {});
        }
        EXPECT_FLOAT_EQ(h.currentHealth(), c.expected) << c.what;
        EXPECT_EQ(h.isAlive(), c.alive) << c.what;
        if (c.heal) {
            // The event carries the amount asked for: the capped case reports 50 although only 20
            // was gained.
            EXPECT_EQ(r.lines, (Lines{"heal " + std::to_string(int(c.amount))})) << c.what;
        }
    }
}

TEST(HealthSystemTest, HealIsAnnouncedBeforeTheHealthChanges) {
    HealthSystem h;
    h.TakeDamage(20.f, {});
    float seen = 0.f;
    h.OnHealDamage += [&](float) { seen = h.currentHealth(); };
    h.HealDamage(50.f);
    EXPECT_FLOAT_EQ(seen, 80.f);
}

TEST(HealthSystemTest, ReviveRefillsDeadOrAliveAndDeathEmpties) {
    HealthSystem h;
    Recorder r;
    r.Watch(h);
    h.TakeDamage(40.f, {});
    h.Revive();  // alive all along
    EXPECT_FLOAT_EQ(h.currentHealth(), 100.f);
    h.Death();
    EXPECT_FLOAT_EQ(h.currentHealth(), 0.f);
    EXPECT_FALSE(h.isAlive());
    h.Revive();
    EXPECT_TRUE(h.isAlive());
    // Reviving a living record still raises the event, and a direct Death raises no hit.
    EXPECT_EQ(r.lines, (Lines{"hit 40 at 0", "revive", "death", "revive"}));
}

TEST(HealthSystemTest, StartingHealthFollowsTheEditorMaximum) {
    HealthSystem h;
    EXPECT_FLOAT_EQ(h.currentHealth(), 100.f);
    h.m_MaxHealth = 40.f;  // as content sets it, before play
    // Nothing has changed the health yet, so it still reads as the maximum, even one set after
    // construction.
    EXPECT_FLOAT_EQ(h.currentHealth(), 40.f);
    h.HealDamage(10.f);
    EXPECT_FLOAT_EQ(h.currentHealth(), 40.f);
    EXPECT_FLOAT_EQ(h.maximumHealth(), 40.f);
}
}  // namespace

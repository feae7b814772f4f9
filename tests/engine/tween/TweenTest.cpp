/*
 * Runs tweens on a freshly set up engine, steps it by whole frames and compares transforms,
 * callback counts and handle states with values worked out by hand. A frame is 0.125 s, so a 0.5 s
 * tween takes four frames and a 1 s tween eight; the frame counts in the tests follow from that.
 * Where a test loops over a table of cases, it resets the engine and installs the tween system
 * again for each case, so active counts and frame numbers start over. Checks on a finished tween
 * often use a tolerance of zero, because the end value has to be reached exactly and not merely
 * approached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using TweenTest = TweenFixture;

// Compares component by component, so a failure names the axis. A tolerance of 0 makes EXPECT_NEAR
// demand equal values, which the tests use for ends that must be hit exactly; the default leaves
// room for rounding part-way.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Four frames cover everything here. The scale and the delayed call end on frame 2, the move on
// frame 4, and the rotation chained from the scale's callback runs on frames 3 and 4.
TEST_F(TweenTest, CompletionsReportInOrderAndChainedTweensStartNextFrame) {
    std::vector<std::string> log;
    // Builds a callback that reads the frame count when it runs, not when it is made, so the log
    // shows the frame of completion. The closure holds a reference to log, which therefore has to
    // outlive the tweens.
    auto note = [&](const char* what) {
        return [&log, what] {
            log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount));
        };
    };
    Transform* t = Make("bug");
    Tweens::DOMove(t, {1.f, 0.f, 0.f}, 0.5f).OnComplete(note("move"));
    // Captures by reference, which works because t, note and log live until the test ends and the
    // frames are run inside it.
    Tweens::DOScale(t, 2.f, 0.25f).OnComplete([&] {
        note("scale")();
        Tweens::DOLocalRotate(t, {0.f, 90.f, 0.f}, 0.25f)
            .SetEase(Ease::Linear)
            .OnComplete(note("rotate"));
    });
    // Made after the scale and due on the same frame, so it must come second in the log.
    Tweens::DelayedCall(0.25f, note("delayed"));

    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"scale@2", "delayed@2"}));
    // Made inside the pass: it has not stepped yet.
    EXPECT_FLOAT_EQ(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.f);
    // One frame of the chained 0.25 s tween is half its time, and with linear easing half of 90
    // degrees is 45.
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 45.f, 1e-2f);
    Frames(1);
    // Same step: the older tween reports first.
    EXPECT_EQ(log, (std::vector<std::string>{"scale@2", "delayed@2", "move@4", "rotate@4"}));
    ExpectVec(t->position(), {1.f, 0.f, 0.f}, 0.f);
    ExpectVec(t->localScale(), {2.f, 2.f, 2.f}, 0.f);
    // Finished tweens leave the system by themselves, including the one that was made inside a
    // callback.
    EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

// One row of the there-and-back test: by is added to start and then taken away again. For example
// 1.7 with -0.4 swells to 1.3 and has to come back to 1.7.
struct RelativeScaleCase {
    float start;
    float by;
    Ease ease;
    float delay;
};

// Overshooting eases such as InOutBack and OutElastic are in the table because their path leaves
// the range between start and end, yet the final value must still be start plus by.
TEST_F(TweenTest, RelativeScaleThenItsOppositeReturnsToTheStart) {
    const RelativeScaleCase cases[] = {
        {1.f, 0.25f, Ease::OutBounce, 0.f},     {0.5f, 0.3f, Ease::Linear, 0.125f},
        {1.7f, -0.4f, Ease::InOutBack, 0.25f},  {0.f, 1.f, Ease::OutBounce, 0.f},
        {0.1f, 0.7f, Ease::OutElastic, 0.375f},
    };
    for (const RelativeScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " by " << c.by);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* t = Make("segment");
        t->SetLocalScale(Vector3(c.start));
        Vector3 swollen;
        bool undone = false;
        Tweens::DOScale(t, Vector3(c.by), 0.5f)
            .SetRelative()
            .SetEase(c.ease)
            .SetDelay(c.delay)
            .OnComplete([&] {
                swollen = t->localScale();
                // Relative to the scale at the moment this second tween starts, which is the end
                // of the first. If the first ended slightly off, the error would show in the final
                // comparison too.
                Tweens::DOScale(t, Vector3(-c.by), 0.5f)
                    .SetRelative()
                    .SetEase(c.ease)
                    .OnComplete([&] { undone = true; });
            });
        // Two seconds are enough for the slowest row: 0.375 s of delay and two tweens of 0.5 s
        // make 1.375 s, or 11 frames.
        Frames(16);
        // Stops the test if the second tween has not finished, since the scales compared below
        // would then be values from the middle of the path.
        ASSERT_TRUE(undone);
        EXPECT_FLOAT_EQ(swollen.x, c.start + c.by);
        EXPECT_FLOAT_EQ(t->localScale().x, c.start);
        EXPECT_FLOAT_EQ(t->localScale().y, c.start);
        EXPECT_FLOAT_EQ(t->localScale().z, c.start);
    }
}

// Runs the same move twice, once on game time and once on unscaled time, and does the same with
// two delayed calls. First time stands still, then it runs again.
TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesHold) {
    Transform* scaled = Make("scaled");
    Transform* unscaled = Make("unscaled");
    Tween held = Tweens::DOMove(scaled, {1.f, 0.f, 0.f}, 0.5f);
    Tween runs = Tweens::DOMove(unscaled, {1.f, 0.f, 0.f}, 0.5f).SetUpdate(true);
    int realCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++realCalls; });  // unscaled unless told otherwise
    Tweens::DelayedCall(
        0.25f, [&] { ++gameCalls; }, false);

    Time::timeScale = 0.f;
    // Four frames are 0.5 s of real time but 0 s of game time, so the unscaled move finishes while
    // the scaled one has not left its start.
    Frames(4);
    ExpectVec(unscaled->position(), {1.f, 0.f, 0.f}, 0.f);
    EXPECT_FALSE(runs.IsActive());
    ExpectVec(scaled->position(), Vector3::zero(), 0.f);
    // Held by the time scale is not the same as paused: the handle still reports that it is
    // playing.
    EXPECT_TRUE(held.IsPlaying());
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);

    Time::timeScale = 1.f;
    // The held move needs its full 0.5 s from here, which shows that no time was added up while
    // the scale was zero. The real-time call has already fired and must not fire again.
    Frames(4);
    ExpectVec(scaled->position(), {1.f, 0.f, 0.f}, 0.f);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_EQ(realCalls, 1);
}

// Destroys the target in three ways while its tween runs. In each case the tween must go without
// running OnComplete, and no update may follow.
TEST_F(TweenTest, DestroyedTargetNeverCallsBack) {
    enum class How { DeferredDestroy, ImmediateBetweenFrames, ImmediateInOwnUpdate };
    for (How how : {How::DeferredDestroy, How::ImmediateBetweenFrames, How::ImmediateInOwnUpdate}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* t = Make("doomed");
        GameObject* go = t->gameObject();
        int updates = 0, completes = 0;
        bool destroyed = false;
        Tween tw = Tweens::DOMove(t, {4.f, 0.f, 0.f}, 0.5f)
                       .OnUpdate([&] {
                           ++updates;
                           // On the last step: the target goes before OnComplete would run.
                           if (how == How::ImmediateInOwnUpdate && updates == 4) {
                               DestroyImmediate(go);
                               destroyed = true;
                           }
                       })
                       .OnComplete([&] { ++completes; });
        // Half of the 0.5 s move, so the tween is still running when the first two cases destroy
        // its target.
        Frames(2);
        if (how == How::DeferredDestroy) {
            Destroy(go);
            destroyed = true;
            Frames(1);  // the object lives to the end of this frame, and so does its tween
        } else if (how == How::ImmediateBetweenFrames) {
            DestroyImmediate(go);
            destroyed = true;
        } else {
            // Brings the update count to four. The fourth update destroys the target from inside
            // the tween's own callback, when the completion is next in line.
            Frames(2);
        }
        ASSERT_TRUE(destroyed);
        // The count depends on how the target was destroyed, so later updates are measured against
        // this snapshot and not against a fixed number.
        const int seen = updates;
        // One more second, well past the point where the 0.5 s move would have ended had it lived
        // on.
        Frames(8);
        EXPECT_EQ(updates, seen);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
    }
}

// Separates two bonds. An object passed to OnUpdate or OnComplete owns just that callback, while
// SetLink ties the life of the whole tween to the object.
TEST_F(TweenTest, CallbacksOfADestroyedOwnerOrLinkAreSkipped) {
    Transform* t = Make("target");
    GameObject* listener = GameObject::Create("listener");
    GameObject* gauge = GameObject::Create("gauge");
    int ownedUpdates = 0, ownedCompletes = 0, freeCompletes = 0, linkedValues = 0;
    Tween move = Tweens::DOMove(t, {1.f, 0.f, 0.f}, 0.5f)
                     .OnUpdate(listener, [&] { ++ownedUpdates; })
                     .OnComplete(listener, [&] { ++ownedCompletes; });
    // Has no owner, so its completion must still arrive after the other two objects are gone.
    Tweens::DOScale(t, 2.f, 0.5f).OnComplete([&] { ++freeCompletes; });
    Tween fill = Tweens::Float(0.f, 1.f, 0.5f, [&](float) { ++linkedValues; }).SetLink(gauge);
    // Lets both callbacks run once first; otherwise the unchanged counts at the end could also
    // mean that they were never connected.
    Frames(1);
    EXPECT_EQ(ownedUpdates, 1);
    EXPECT_EQ(linkedValues, 1);
    DestroyImmediate(listener);
    DestroyImmediate(gauge);
    // Three frames would finish the 0.5 s tweens; the fourth shows that nothing fires late.
    Frames(4);
    // The move itself still finishes: only the dead owner's calls are dropped.
    ExpectVec(t->position(), {1.f, 0.f, 0.f}, 0.f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(ownedUpdates, 1);
    EXPECT_EQ(ownedCompletes, 0);
    EXPECT_EQ(freeCompletes, 1);
    EXPECT_EQ(linkedValues, 1);
    // The linked tween ends with its object, although its own callback captures nothing that was
    // destroyed.
    EXPECT_FALSE(fill.IsActive());
}

// The delay of 0.1875 s is one and a half frames, so it runs out in the middle of the second frame
// and the rest of that frame must go to the move.
TEST_F(TweenTest, DelayHoldsTheStartAndReadsStartValuesWhenItEnds) {
    Transform* t = Make("t");
    Tween tw = Tweens::DOMove(t, {2.f, 0.f, 0.f}, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetRelative()
                   .SetDelay(0.1875f);
    Frames(1);
    ExpectVec(t->position(), Vector3::zero(), 0.f);
    t->SetPosition({1.f, 0.f, 0.f});  // moved while the tween waits: it starts from here
    // The spare 0.0625 s is an eighth of the 0.5 s duration, so the relative move of 2 has covered
    // 0.25 from the new start at 1.
    Frames(1);
    // 0.0625 s of this frame were left over after the delay.
    ExpectVec(t->position(), {1.25f, 0.f, 0.f});
    // Three more frames bring the move to 0.4375 s, which is 0.875 of its way: 1 + 1.75 = 2.75. It
    // needs another frame to finish.
    Frames(3);
    ExpectVec(t->position(), {2.75f, 0.f, 0.f});
    EXPECT_TRUE(tw.IsPlaying());
    Frames(1);
    ExpectVec(t->position(), {3.f, 0.f, 0.f}, 0.f);
    EXPECT_FALSE(tw.IsActive());
}

// One row of the loop test. A count of -1 loops without end, and 0 behaves like a single pass.
struct LoopCase {
    int loops;
    LoopType type;
    // A restarting loop is a quarter into its second pass at this point and reads 0.25, while a
    // yoyo is on its way back and reads 0.75. A single pass has already ended at 1.
    float valueAt0625;  // after 1.25 passes of 0.5 s
    int completeFrame;  // -1: never
    // A yoyo ends at 0 after an even number of passes and at 1 after an odd number. The value is
    // not checked for the endless row.
    float finalValue;
    // Counts passes, the last one included. The endless row makes 10 / 0.5 = 20 of them.
    int stepCompletes;  // after 10 s
};

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    const LoopCase cases[] = {
        {1, LoopType::Restart, 1.f, 4, 1.f, 1},   {2, LoopType::Restart, 0.25f, 8, 1.f, 2},
        {2, LoopType::Yoyo, 0.75f, 8, 0.f, 2},    {3, LoopType::Yoyo, 0.75f, 12, 1.f, 3},
        {-1, LoopType::Yoyo, 0.75f, -1, 0.f, 20}, {0, LoopType::Yoyo, 1.f, 4, 1.f, 1},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loops " << c.loops << " type " << static_cast<int>(c.type));
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        // Outside the tweened range of 0 to 1, so a setter that was never called cannot pass for a
        // valid value.
        float value = -1.f;
        int completedAt = -1, steps = 0;
        Tween tw = Tweens::Float(0.f, 1.f, 0.5f, [&](float v) { value = v; })
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { completedAt = Time::frameCount; });
        // Five frames are 0.625 s, and the 75 below bring the total to 80 frames, or 10 s.
        Frames(5);
        EXPECT_FLOAT_EQ(value, c.valueAt0625);
        Frames(75);
        EXPECT_EQ(completedAt, c.completeFrame);
        EXPECT_EQ(steps, c.stepCompletes);
        if (c.completeFrame >= 0) {
            EXPECT_FLOAT_EQ(value, c.finalValue);
        }
        if (c.loops < 0) {
            // Endless loops cannot be completed, only killed.
            tw.Complete();
            EXPECT_TRUE(tw.IsPlaying());
            EXPECT_EQ(completedAt, -1);
        }
    }
}

// One row of the jump test. The power is the height of a hop above the straight line from start to
// end, not above the start.
struct JumpCase {
    bool local;
    Vector3 start;
    Vector3 end;
    float power;
    int jumps;
};

// Checks the top of the first hop and the landing, in world space and in the local space of an
// offset parent.
TEST_F(TweenTest, JumpPeaksAtItsPowerAndLandsOnTheEnd) {
    const JumpCase cases[] = {
        {false, {0.f, 0.f, 0.f}, {4.f, 0.f, 2.f}, 3.f, 2},
        {false, {0.3f, 1.1f, 1.f}, {1.9f, -0.35f, 5.f}, 4.f, 1},  // ends not exact in floats
        {true, {0.f, 2.f, 0.f}, {-2.f, 0.f, 0.f}, 2.5f, 4},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "jumps " << c.jumps);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* parent = Make("parent", {10.f, 5.f, 0.f});
        Transform* t = Make("boss");
        // Parented before the local start is set, so that start and end are both measured in the
        // parent's space.
        if (c.local) t->SetParent(parent, false);
        t->SetLocalPosition(c.start);
        // Reads the space that the tween is meant to write. With the parent at (10, 5, 0) the two
        // spaces differ, so a jump in the wrong one would show.
        auto where = [&] { return c.local ? t->localPosition() : t->position(); };
        Tween tw = c.local ? Tweens::DOLocalJump(t, c.end, c.power, c.jumps, 1.f)
                           : Tweens::DOJump(t, c.end, c.power, c.jumps, 1.f);
        tw.SetEase(Ease::Linear);
        // The first hop peaks after half a hop: 1 / (2 × jumps) of the time.
        const int peakFrame = 4 / c.jumps;
        // One, two and four jumps peak on frames 4, 2 and 1. The jump count of a new row has to
        // divide 4, or the peak falls between frames.
        Frames(peakFrame);
        float u = static_cast<float>(peakFrame) * kDt;
        // The jump lasts 1 s, so elapsed time is also the fraction of the way. In the first row
        // frame 2 gives 0.25: the line is at (1, 0, 0.5) and the peak at (1, 3, 0.5).
        Vector3 line = Vector3::Lerp(c.start, c.end, u);
        ExpectVec(where(), {line.x, line.y + c.power, line.z}, 1e-4f);
        Frames(8 - peakFrame);
        // No tolerance, so rounding from the sum of the line and the hop must not survive in the
        // landing position.
        ExpectVec(where(), c.end, 0.f);
        EXPECT_FALSE(tw.IsActive());
    }
}

// Runs each shake twice from the same seed. Both runs must look the same part-way and end on the
// starting rotation, whatever the strength, and with or without fade-out.
TEST_F(TweenTest, ShakeRotationReturnsExactlyToTheOriginalRotationAndRepeatsForASeed) {
    struct ShakeCase {
        Vector3 strength;
        int vibrato;
        float randomness;
        bool fadeOut;
    };
    const ShakeCase cases[] = {
        {Vector3(300.f), 10, 90.f, true},
        {{0.f, 45.f, 0.f}, 30, 0.f, false},
        {Vector3(20.f), 1, 180.f, true},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.vibrato);
        Quaternion midway[2];
        for (int run = 0; run < 2; ++run) {
            Engine::Reset();
            Engine::Get().AddSystem(&TweenSystem::Instance());
            // Seeded before the shake is made, and again for the second run, so both draw the same
            // random numbers.
            Random::InitState(42);
            Transform* t = Make("insect");
            t->SetLocalRotation(Quaternion::Euler(10.f, 20.f, 30.f));
            const Quaternion original = t->localRotation();
            int completes = 0;
            Tweens::DOShakeRotation(t, 0.5f, c.strength, c.vibrato, c.randomness, c.fadeOut)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completes; });
            Frames(1);
            midway[run] = t->localRotation();
            // Makes sure that the shake moves the object at all; without this, a tween that did
            // nothing would pass the checks below.
            EXPECT_GT(Quaternion::Angle(midway[run], original), 0.5f);
            Frames(3);
            EXPECT_EQ(completes, 1);
            const Quaternion end = t->localRotation();
            // Compared by component and exactly, which also rules out the negated quaternion: it
            // stands for the same rotation but has other numbers.
            EXPECT_EQ(end.x, original.x);
            EXPECT_EQ(end.y, original.y);
            EXPECT_EQ(end.z, original.z);
            EXPECT_EQ(end.w, original.w);
        }
        EXPECT_FLOAT_EQ(Quaternion::Angle(midway[0], midway[1]), 0.f);
    }
}

// One way of ending a tween early and the state it must leave behind. Without auto-kill a
// completed tween stays active, but a killed one does not.
struct EndCase {
    const char* name;
    bool autoKill;
    // Gets both the handle and the object, because some rows end the tween through its handle and
    // others through its target.
    std::function<void(Tween&, GameObject*)> act;
    float x;  // position right after the act
    int completes;
    bool activeAfter;
};

// Each act comes after two of eight frames. The linear move to 4 is then at 1, so an x of 1 means
// stopped in place and 4 means jumped to the end.
TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    const EndCase cases[] = {
        {"Kill", true, [](Tween& t, GameObject*) { t.Kill(); }, 1.f, 0, false},
        {"Kill(complete)", true, [](Tween& t, GameObject*) { t.Kill(true); }, 4.f, 1, false},
        {"Complete", true, [](Tween& t, GameObject*) { t.Complete(); }, 4.f, 1, false},
        {"Complete kept", false, [](Tween& t, GameObject*) { t.Complete(); }, 4.f, 1, true},
        {"Kill kept", false, [](Tween& t, GameObject*) { t.Kill(); }, 1.f, 0, false},
        {"Tweens::Kill", true, [](Tween&, GameObject* go) { EXPECT_EQ(Tweens::Kill(go), 1); }, 1.f,
         0, false},
        {"Tweens::Kill(complete)", true,
         [](Tween&, GameObject* go) { EXPECT_EQ(Tweens::Kill(go, true), 1); }, 4.f, 1, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* t = Make("t");
        int completes = 0;
        Tween tw = Tweens::DOMove(t, {4.f, 0.f, 0.f}, 1.f)
                       .SetEase(Ease::Linear)
                       .SetAutoKill(c.autoKill)
                       .OnComplete([&] { ++completes; });
        Frames(2);
        c.act(tw, t->gameObject());
        EXPECT_FLOAT_EQ(t->position().x, c.x);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(tw.IsActive(), c.activeAfter);
        EXPECT_FALSE(tw.IsPlaying());
        // Longer than the 0.75 s that were left, so a tween still running would reach its end and
        // show up in the position or the count.
        Frames(10);
        EXPECT_FLOAT_EQ(t->position().x, c.x);
        EXPECT_EQ(completes, c.completes);  // never a second time
    }
}

TEST_F(TweenTest, KeptTweenThatFinishedNeverCompletesTwice) {
    // Not auto-killed: it stays active after its end; a later Complete or Kill(true) must not
    // run its completion again.
    const std::pair<const char*, std::function<void(Tween&)>> acts[] = {
        {"Complete", [](Tween& t) { t.Complete(); }},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }},
        {"Complete then Kill(true)",
         [](Tween& t) {
             // Without auto-kill the tween is still active after this call, so the Kill(true) that
             // follows acts on a live, completed tween.
             t.Complete();
             t.Kill(true);
         }},
    };
    for (const auto& [name, act] : acts) {
        SCOPED_TRACE(name);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* t = Make("t");
        int completes = 0;
        Tween tw = Tweens::DOMove(t, {4.f, 0.f, 0.f}, 0.5f).SetAutoKill(false).OnComplete([&] {
            ++completes;
        });
        // Twice the duration, so the tween has ended by itself and has also been stepped past its
        // end.
        Frames(8);
        ASSERT_TRUE(tw.IsComplete());
        ASSERT_EQ(completes, 1);
        act(tw);
        Frames(2);
        EXPECT_EQ(completes, 1);
    }
}

// No frame is run: the tween is completed while still inside its delay. It has to read its start
// position first, or the relative end of 1 + 2 = 3 could not be known.
TEST_F(TweenTest, CompleteBeforeTheStartLandsOnTheRelativeEnd) {
    Transform* t = Make("t", {1.f, 0.f, 0.f});
    int completes = 0;
    Tween tw = Tweens::DOMove(t, {2.f, 0.f, 0.f}, 1.f).SetRelative().SetDelay(1.f).OnComplete([&] {
        ++completes;
    });
    tw.Complete();
    ExpectVec(t->position(), {3.f, 0.f, 0.f}, 0.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PauseRestartAndRewind) {
    Transform* t = Make("t");
    Tween tw = Tweens::DOMove(t, {4.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(4);
    EXPECT_FLOAT_EQ(t->position().x, 1.f);
    tw.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1.f);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    // The paused frames do not count: 0.25 s before the pause and 0.25 s after it make half the
    // way.
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 2.f);

    tw.Restart();  // back to the start at once, then the delay again
    EXPECT_FLOAT_EQ(t->position().x, 0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1.f);

    // Unlike Restart, this goes back to the start and stays there until Play, without ending the
    // tween.
    tw.Rewind();
    EXPECT_FLOAT_EQ(t->position().x, 0.f);
    Frames(6);
    EXPECT_FLOAT_EQ(t->position().x, 0.f);
    EXPECT_TRUE(tw.IsActive());
    tw.Play();
    // Two frames of delay and two of movement: the rewind has brought the delay back as well.
    Frames(4);
    EXPECT_FLOAT_EQ(t->position().x, 1.f);
}

// A handle whose tween has ended must stay dead, even when a newer tween may occupy the same place
// in the system.
TEST_F(TweenTest, DeadHandlesDoNothingEvenAfterTheirSlotIsReused) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tween old = Tweens::DOMove(a, {1.f, 0.f, 0.f}, 0.125f);
    Frames(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::DOMove(b, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    // If these settings reached the newer tween, it would wait 5 s, loop without end and report a
    // failure on completion, so the checks on fresh would notice.
    old.SetDelay(5.f).SetLoops(-1).OnComplete([] { ADD_FAILURE() << "dead tween called back"; });
    old.Pause();
    old.Kill(true);
    old.Complete();
    old.Restart();
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(8);
    ExpectVec(b->position(), {1.f, 0.f, 0.f}, 0.f);

    // A default-made handle refers to no tween and accepts the same calls.
    Tween none;
    none.Kill();
    none.Restart();
    EXPECT_FALSE(none.IsActive());
    // A missing target gives back a dead handle and records a message that names the call.
    EXPECT_FALSE(Tweens::DOMove(nullptr, Vector3::one(), 1.f).IsActive());
    // Must hold before the next line, because back() on an empty container is undefined.
    ASSERT_FALSE(Debug::Recorded().empty());
    EXPECT_NE(Debug::Recorded().back().find("DOMove"), std::string::npos);
}

// Two of the three tweens on a have its transform as target and the third is merely linked to its
// object; killing by object has to find them all and leave b alone.
TEST_F(TweenTest, KillingATargetEndsAllItsTweensOnly) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tweens::DOMove(a, Vector3::one(), 1.f);
    Tweens::DOScale(a, 2.f, 1.f);
    Tweens::Float(0.f, 1.f, 1.f, [](float) {}).SetLink(a->gameObject());
    Tween other = Tweens::DOMove(b, Vector3::one(), 1.f);
    EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
    EXPECT_EQ(Tweens::Kill(a->gameObject()), 3);
    // Asked through the transform this time, while the kill went through the object.
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

// A bare component to tween by getter and setter. The fill starts at 0.25 so that a start value
// that was not read would show.
class Gauge : public Component {
public:
    float fill = 0.25f;
    Vector3 offset{0.f, 0.f, 0.f};
};

// After two of four frames the relative fill is at 0.25 + 0.25 = 0.5, and it ends at 0.75. The
// shorter vector tween ends half-way through.
TEST_F(TweenTest, GenericTweensReadAtTheStartAndWriteThroughTheSetter) {
    Gauge* g = GameObject::Create("bar")->AddComponent<Gauge>();
    Tween fill = Tween::To(
        g, [g] { return g->fill; }, [g](float v) { g->fill = v; }, 0.5f, 0.5f);
    fill.SetEase(Ease::Linear).SetRelative();
    Tween offset = Tween::To(
        g, [g] { return g->offset; }, [g](const Vector3& v) { g->offset = v; },
        Vector3(0.f, 2.f, 0.f), 0.25f);
    Frames(2);
    EXPECT_FLOAT_EQ(g->fill, 0.5f);
    ExpectVec(g->offset, {0.f, 2.f, 0.f}, 0.f);
    EXPECT_FALSE(offset.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(g->fill, 0.75f);
    EXPECT_FALSE(fill.IsActive());

    bool gone = false;
    int writesAfterDestroy = 0;
    // The first argument is what ties the tween to g. The tween lasts 1 s and the test runs five
    // of its eight frames, so it is still under way when g goes.
    Tween::To(
        g, [g] { return g->fill; },
        [&, g](float v) {
            if (gone) {
                ++writesAfterDestroy;  // g is freed: writing would be a use after free
                return;
            }
            g->fill = v;
        },
        0.f, 1.f);
    Frames(1);
    DestroyImmediate(g->gameObject());
    gone = true;
    Frames(4);
    EXPECT_EQ(writesAfterDestroy, 0);
    EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

// One rotation to run for 1 s on a child of a parent turned by parentEuler. The tween is made by a
// function because the transform is created anew for each case.
struct RotateCase {
    const char* name;
    std::function<Tween(Transform*)> start;
    Vector3 parentEuler;
    float halfwayAngle;        // from the start rotation, after half the time
    Quaternion expectedLocal;  // at the end
};

// World targets have to allow for the parent: with the parent at 30 degrees the child has 60 left
// to reach 90, so it is at 30 half-way and ends at 60 locally. A turn to 270 goes 90 the other way
// and is at 45 half-way.
TEST_F(TweenTest, RotationsTakeTheShortWayUnlessRelative) {
    const RotateCase cases[] = {
        {"world",
         [](Transform* t) {
             return Tweens::DORotate(t, {0.f, 90.f, 0.f}, 1.f);
         },
         {0.f, 0.f, 0.f},
         45.f,
         Quaternion::Euler(0.f, 90.f, 0.f)},
        {"world under a turned parent",
         [](Transform* t) {
             return Tweens::DORotate(t, {0.f, 90.f, 0.f}, 1.f);
         },
         {0.f, 30.f, 0.f},
         30.f,
         Quaternion::Euler(0.f, 60.f, 0.f)},
        {"local",
         [](Transform* t) {
             return Tweens::DOLocalRotate(t, {0.f, 0.f, 270.f}, 1.f);
         },
         {0.f, 30.f, 0.f},
         45.f,
         Quaternion::Euler(0.f, 0.f, 270.f)},
        {"local relative spin",
         [](Transform* t) {
             return Tweens::DOLocalRotate(t, {0.f, 360.f, 0.f}, 1.f).SetRelative();
         },
         {0.f, 0.f, 0.f},
         180.f,
         Quaternion::identity()},
        {"quaternion",
         [](Transform* t) {
             return Tweens::DORotateQuaternion(t, Quaternion::Euler(90.f, 0.f, 0.f), 1.f);
         },
         {0.f, 0.f, 0.f},
         45.f,
         Quaternion::Euler(90.f, 0.f, 0.f)},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        Transform* parent = Make("parent");
        parent->SetRotation(Quaternion::Euler(c.parentEuler));
        Transform* t = Make("t");
        t->SetParent(parent, false);
        const Quaternion start = t->localRotation();
        c.start(t).SetEase(Ease::Linear);
        Frames(4);
        // The half-way angle is what proves the relative spin: a full turn ends where it began, so
        // the end alone would not tell it from standing still.
        EXPECT_NEAR(Quaternion::Angle(t->localRotation(), start), c.halfwayAngle, 0.05f);
        Frames(4);
        EXPECT_NEAR(Quaternion::Angle(t->localRotation(), c.expectedLocal), 0.f, 0.05f);
    }
}

// Plain moves and scales take a short path once running; each still writes its own space,
// whatever the parent does, and a transform put under a parent mid-tween keeps its world path.
TEST_F(TweenTest, PlainMovesAndScalesWriteTheirOwnSpaceEveryFrame) {
    enum class What { Move, LocalMove, Scale };
    struct SpaceCase {
        const char* name;
        What what;
        bool child;
        int parentAtFrame;  // 0: never re-parented
    };
    const SpaceCase cases[] = {
        {"world move at the root", What::Move, false, 0},
        {"world move under a moved, turned, scaled parent", What::Move, true, 0},
        {"world move put under the parent mid-way", What::Move, false, 4},
        {"local move under the parent", What::LocalMove, true, 0},
        {"scale under the parent", What::Scale, true, 0},
    };
    const Vector3 start{1.f, 2.f, 3.f};
    const Vector3 end{5.f, -2.f, 7.f};
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        // Offset, turned and scaled, so that world and local values differ and writing to the
        // wrong space cannot go unnoticed.
        Transform* parent = Make("parent", {10.f, 5.f, 0.f});
        parent->SetRotation(Quaternion::Euler({0.f, 90.f, 0.f}));
        parent->SetLocalScale(Vector3(2.f));
        Transform* t = Make("mover");
        if (c.child) t->SetParent(parent, false);
        auto read = [&] {
            return c.what == What::Move        ? t->position()
                   : c.what == What::LocalMove ? t->localPosition()
                                               : t->localScale();
        };
        if (c.what == What::Move) {
            // Set in world space after any parenting, so the start is the same world point for a
            // root and for a child.
            t->SetPosition(start);
            Tweens::DOMove(t, end, 1.f).SetEase(Ease::Linear);
        } else if (c.what == What::LocalMove) {
            t->SetLocalPosition(start);
            Tweens::DOLocalMove(t, end, 1.f).SetEase(Ease::Linear);
        } else {
            t->SetLocalScale(start);
            Tweens::DOScale(t, end, 1.f).SetEase(Ease::Linear);
        }
        for (int frame = 1; frame <= 8; ++frame) {
            // Keeps the world position and happens before the frame is stepped: the transform has
            // made three steps at the root and makes the fourth under the parent.
            if (frame == c.parentAtFrame) t->SetParent(parent, true);
            Frames(1);
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            // Checked on each frame and not just at the end, since a wrong space could appear on a
            // single step. On frame 4 the expected point is (3, 0, 5).
            ExpectVec(read(), Vector3::Lerp(start, end, static_cast<float>(frame) * kDt), 1e-4f);
        }
        if (c.what == What::Move && t->parent()) {
            // The world path really went through the parent: the local one is another.
            EXPECT_GT(Vector3::Distance(t->localPosition(), end), 1.f);
        }
    }
}

// Neither duration leaves a time to divide by, so both tweens must go straight to their ends and
// still report completion, once each.
TEST_F(TweenTest, ZeroAndNegativeDurationsFinishOnTheFirstStep) {
    Transform* t = Make("t");
    int completes = 0;
    Tweens::DOScale(t, 3.f, 0.f).OnComplete([&] { ++completes; });
    Tweens::DOMove(t, {0.f, 2.f, 0.f}, -1.f).OnComplete([&] { ++completes; });
    Frames(1);
    ExpectVec(t->localScale(), Vector3(3.f), 0.f);
    ExpectVec(t->position(), {0.f, 2.f, 0.f}, 0.f);
    EXPECT_EQ(completes, 2);
}

}  // namespace

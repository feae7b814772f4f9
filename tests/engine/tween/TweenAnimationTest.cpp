/*
 * Drives TweenAnimation components frame by frame and checks what they do to their Transform. Add
 * configures a component, its Start builds the tween on the first frame if autoPlay is set, and
 * Restart, Rewind, Play and Pause then steer it. The expected numbers follow from frames of 0.125
 * s and linear easing, so two frames cover half of a 0.5 s tween. The last test fills the same
 * fields and calls the same methods by name through the Registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/ValueCodec.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

struct TweenAnimationTest : TweenFixture {
    // The types are registered before a test adds a component; the last test also needs them there
    // to find TweenAnimation by name.
    void SetUp() override {
        TweenFixture::SetUp();
        RegisterTweenTypes(Registry::Get());
    }

    // Fields are set after AddComponent, which works because Start reads them only when the first
    // frame runs. Callers can therefore still change loops, relative or target on the returned
    // component before calling Frames. Linear easing keeps progress proportional to time.
    static TweenAnimation* Add(GameObject* go, const char* id, TweenAnimationType type,
                               const Vector3& end, float duration, bool autoPlay) {
        auto* a = go->AddComponent<TweenAnimation>();
        a->id = id;
        a->type = type;
        a->endValue = end;
        a->duration = duration;
        a->ease = Ease::Linear;
        a->autoPlay = autoPlay;
        return a;
    }
    static void ExpectScale(const Transform* t, float s) {
        EXPECT_FLOAT_EQ(t->localScale().x, s);
        EXPECT_FLOAT_EQ(t->localScale().y, s);
        EXPECT_FLOAT_EQ(t->localScale().z, s);
    }
};

TEST_F(TweenAnimationTest, RestartAndRewindByIdTouchOnlyThatIdPauseAndPlayTouchAll) {
    GameObject* planet = GameObject::Create("planet");
    Transform* t = planet->transform();
    TweenAnimation* pop =
        Add(planet, "Pop", TweenAnimationType::Scale, Vector3(2.f), 0.5f, /*autoPlay*/ false);
    TweenAnimation* spin = Add(planet, "Rotate", TweenAnimationType::LocalMove, {0.f, 1.f, 0.f},
                               2.f, /*autoPlay*/ true);
    spin->relative = true;
    spin->loops = -1;

    Frames(2);  // Start built the spin only
    EXPECT_FALSE(pop->tween().IsActive());
    // Two frames are 0.25 s of a 2 s move by 1, so y = 0.125. That the first frame counts in full
    // shows that the tween is built and advanced within it.
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.125f);
    ExpectScale(t, 1.f);

    pop->Restart("Pop");  // any component of the object answers for all of them
    Frames(2);
    ExpectScale(t, 1.5f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.25f);

    // Without an id the call reaches both tweens, although it is made on the spin. Play, called on
    // the other component, sets both going again.
    spin->Pause();
    Frames(2);
    ExpectScale(t, 1.5f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.25f);
    pop->Play();
    Frames(2);
    ExpectScale(t, 2.f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.375f);

    // Rewind puts the scale back at once and leaves that tween stopped, while the spin, which has
    // another id, goes on from 0.375 to 0.5.
    spin->Rewind("Pop");
    ExpectScale(t, 1.f);
    Frames(2);
    ExpectScale(t, 1.f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.5f);

    // Finished and kept: a restart replays the same motion from the first start.
    pop->Restart("Pop");
    Frames(4);
    ExpectScale(t, 2.f);
    pop->Restart("Pop");
    ExpectScale(t, 1.f);
    Frames(2);
    ExpectScale(t, 1.5f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.875f);

    spin->Restart("Missing");
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.875f);
    // An unknown id changes nothing, and RestartById reports whether it found a match. The
    // matching restart takes effect at once: y is back at 0 without a frame in between.
    EXPECT_FALSE(TweenAnimation::RestartById(planet, "Missing"));
    EXPECT_TRUE(TweenAnimation::RestartById(planet, "Rotate"));
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.f);
}

TEST_F(TweenAnimationTest, AKilledTweenIsRebuiltByRestart) {
    GameObject* go = GameObject::Create("coin");
    TweenAnimation* a = Add(go, "Hit", TweenAnimationType::LocalMove, {2.f, 0.f, 0.f}, 0.5f, true);
    a->autoKill = true;
    Frames(4);
    EXPECT_FALSE(a->tween().IsActive());
    // A rebuilt tween starts from where the object is now, so the reset decides the result: two of
    // four frames from 0 to 2 give 1.
    go->transform()->SetLocalPosition(Vector3::zero());
    a->Restart("Hit");
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.f);
    EXPECT_EQ(Tweens::Kill(go), 1);
    // Play also rebuilds a killed tween. It starts from x = 1 and still ends at 2, so half the
    // time covers half of the remaining 1 and gives 1.5.
    a->Play();
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.5f);
}

TEST_F(TweenAnimationTest, ATargetThatIsGoneAnimatesNothing) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* other = GameObject::Create("other");
    TweenAnimation* a = Add(holder, "Pop", TweenAnimationType::Scale, Vector3(3.f), 0.5f, false);
    a->target = other;
    a->Restart("Pop");
    Frames(4);
    ExpectScale(other->transform(), 3.f);
    DestroyImmediate(other);
    // With its target destroyed, the component must not fall back to its own object: the holder's
    // scale stays 1 and no tween is built.
    a->Restart("Pop");
    Frames(4);
    ExpectScale(holder->transform(), 1.f);
    EXPECT_FALSE(a->tween().IsActive());
}

TEST_F(TweenAnimationTest, DestroyingTheComponentStopsItsTweenOfAnotherObject) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* other = GameObject::Create("other");
    TweenAnimation* a = Add(holder, "Move", TweenAnimationType::Move, {4.f, 0.f, 0.f}, 1.f, true);
    a->target = other;
    Frames(2);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 1.f);
    // The tween moves another object that lives on, so only the loss of its component can stop it.
    // Left running, it would take x from 1 to 2 in the next two frames.
    DestroyImmediate(holder);
    Frames(2);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 1.f);
}

TEST_F(TweenAnimationTest, ContentConfiguresEveryFieldByName) {
    GameObject* go = GameObject::Create("needle");
    auto* a = go->AddComponent<TweenAnimation>();
    const Json data = Json::parse(R"({
        "id": "Sweep", "animationType": "LocalRotate", "endValue": [0, 0, 90], "duration": 0.5,
        "delay": 0.25, "ease": "InOutBack", "loops": -1, "loopType": "Yoyo", "relative": true,
        "ignoreTimeScale": true, "autoPlay": false, "autoKill": true, "vibrato": 5,
        "randomness": 45, "fadeOut": false
    })");
    const TypeInfo* info = Registry::Get().Find("TweenAnimation");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> errors;
    ValueCodec::Context ctx;
    ctx.file = "test";
    ctx.errors = &errors;
    // Each JSON key is looked up as a registered field and decoded straight into the component's
    // memory at that field's address. The ASSERT ends the test on an unknown name, because the
    // next line dereferences the field.
    for (const auto& [name, value] : data.items()) {
        const FieldInfo* f = info->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(ValueCodec::Read(*f->type, f->address(a), value, ctx, "/" + name)) << name;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(a->id, "Sweep");
    EXPECT_EQ(a->type, TweenAnimationType::LocalRotate);
    EXPECT_FLOAT_EQ(a->endValue.z, 90.f);
    EXPECT_EQ(a->ease, Ease::InOutBack);
    EXPECT_EQ(a->loops, -1);
    EXPECT_EQ(a->loopType, LoopType::Yoyo);
    EXPECT_TRUE(a->relative && a->ignoreTimeScale && a->autoKill);
    EXPECT_FALSE(a->autoPlay || a->fadeOut);
    EXPECT_EQ(a->vibrato, 5);
    EXPECT_FLOAT_EQ(a->randomness, 45.f);
    EXPECT_NE(info->FindField("target"), nullptr);

    // The named methods reach every tween of the object, as scripted calls use them.
    for (const char* m : {"Restart", "Rewind", "Pause", "Play"})
        EXPECT_NE(info->FindMethod(m), nullptr) << m;
    info->FindMethod("Play")->call(*a);
    // No frame has run and autoPlay is off, so Play itself has to build the tween. It counts as
    // playing even though its 0.25 s delay has not passed.
    EXPECT_TRUE(a->tween().IsPlaying());
    info->FindMethod("Pause")->call(*a);
    EXPECT_FALSE(a->tween().IsPlaying());

    errors.clear();
    const FieldInfo* ease = info->FindField("ease");
    // An unknown enum name makes Read return false and report an error, and the field keeps its
    // earlier value.
    EXPECT_FALSE(ValueCodec::Read(*ease->type, ease->address(a), "Wobbly", ctx, "/ease"));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(a->ease, Ease::InOutBack);
}

}  // namespace

/*
 * Runs a planet progress bar against real engine objects and reads the result from its image, its
 * percent label and the active planet and lizard objects. MakeBar wires up a bar and wakes it,
 * Complete reports one finished level and runs the frames in which the bar moves, and the tests
 * compare what is shown with the counters torchProgress and Planet. Those counters and the
 * completion event are static, so they are reached without a bar. MakeBar has to run before
 * Complete, which reads the label MakeBar creates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/ProgressionTypes.h"

namespace {

constexpr float kDtLevelprogression = 1.f / 60.f;

class LevelprogressionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes(Registry::Get());
        RegisterProgressionTypes(Registry::Get());
    }
    // The tween system is added after the reset so that it belongs to the new engine, and the
    // store is emptied so that saved values from an earlier test cannot leak in.
    void SetUp() override {
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
    }

    // A complete panel as the scene holds it: five steps per planet, two planets.
    Levelprogression* MakeBar() {
        GameObject* panel = GameObject::Create("Panel");
        fill = GameObject::Create("Fill")->AddComponent<Image>();
        label = GameObject::Create("Percent")->AddComponent<Text>();
        planets.clear();
        lizards.clear();
        for (int i = 0; i < 2; ++i) {
            planets.push_back(GameObject::Create("Planet" + std::to_string(i)));
            lizards.push_back(GameObject::Create("Lizard" + std::to_string(i)));
        }
        GameObject* go = GameObject::Create("Bar");
        // Inactive while its fields are filled in, so the component wakes at SetActive(true) below
        // with its tables, image, label and planets already in place.
        go->SetActive(false);
        auto* bar = go->AddComponent<Levelprogression>();
        bar->percentValue = {0, 25, 50, 75, 100};
        // One entry longer than percentValue. Step 3 reads 75 and 0.75, step 4 reads 100 and 1,
        // and the extra entry repeats the full bar.
        bar->decreaseValues = {0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f};
        bar->progressionImg = fill;
        bar->percentText = label;
        bar->planetPopUp = panel;
        for (GameObject* p : planets)
            bar->plantes.push_back(p);
        for (GameObject* l : lizards)
            bar->UnlockLizard.push_back(l);
        go->SetActive(true);
        return bar;
    }

    // One level completion: the glide and what follows it.
    void Complete(Levelprogression* bar) {
        bar->UpdateProgressionBar();
        // 80 frames are about 1.33 seconds of game time. The label is sampled after each frame, so
        // an overshoot in the middle of the glide is caught as well as a wrong end value.
        for (int i = 0; i < 80; ++i) {
            Engine::Get().Tick(kDtLevelprogression);
            // stoi stops at the percent sign, so "25%" gives 25. It throws if the label does not
            // start with a number.
            int shown = std::stoi(label->text);
            maxShown = std::max(maxShown, shown);
        }
    }

    Image* fill = nullptr;
    Text* label = nullptr;
    std::vector<GameObject*> planets;
    std::vector<GameObject*> lizards;
    // Highest percentage seen by Complete. MakeBar does not reset it, which suits the rising
    // bounds of 25, 50 and 75 in the first test.
    int maxShown = 0;
};

TEST_F(LevelprogressionTest, PlanetCompletesAfterOneFewerLevelsThanSteps) {
    int raised = 0;
    Levelprogression::OnCompleteProgression += [&] { ++raised; };
    Levelprogression* bar = MakeBar();
    EXPECT_TRUE(planets[0]->activeSelf());
    EXPECT_FALSE(planets[1]->activeSelf());
    EXPECT_EQ(label->text, "0%");

    for (int level = 1; level <= 3; ++level) {
        Complete(bar);
        EXPECT_EQ(Levelprogression::torchProgress(), level);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f * static_cast<float>(level));
        EXPECT_EQ(label->text, std::to_string(25 * level) + "%");
        EXPECT_LE(maxShown, 25 * level);  // the glide never passes the next step
        EXPECT_EQ(raised, 0);
    }
    // The fourth completion covers the last gap between the five steps: the event fires, the
    // planet index goes up and the step returns to 0.
    Complete(bar);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Levelprogression::Planet(), 1);
    EXPECT_EQ(Levelprogression::torchProgress(), 0);
    EXPECT_FALSE(label->gameObject()->activeSelf());

    // The next scene shows the next planet from its first step.
    Engine::Reset();
    Engine::Get().AddSystem(&TweenSystem::Instance());
    MakeBar();
    EXPECT_FALSE(planets[0]->activeSelf());
    EXPECT_TRUE(planets[1]->activeSelf());
    EXPECT_TRUE(lizards[1]->activeSelf());
    EXPECT_EQ(label->text, "0%");
}

TEST_F(LevelprogressionTest, LastPlanetKeepsShowingPastTheList) {
    // Both values lie past the last planet index, 1, so the second planet is shown for either.
    // Step 3 is the last before a planet completes, so one Complete moves the planet counter from
    // 2 to 3, or from 7 to 8, without limiting it to the list.
    for (int stored : {2, 7}) {
        SCOPED_TRACE(stored);
        Levelprogression::SetPlanet(stored);
        Levelprogression::SetTorchProgress(3);
        Levelprogression* bar = MakeBar();
        EXPECT_FALSE(planets[0]->activeSelf());
        EXPECT_TRUE(planets[1]->activeSelf());
        EXPECT_TRUE(lizards[1]->activeSelf());
        Complete(bar);
        EXPECT_EQ(Levelprogression::Planet(), stored + 1);
        EXPECT_EQ(Levelprogression::torchProgress(), 0);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }
}

TEST_F(LevelprogressionTest, StoredStepPastTheTablesReadsTheLastEntry) {
    Levelprogression::SetTorchProgress(40);
    Levelprogression* bar = MakeBar();
    EXPECT_EQ(label->text, "100%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    Complete(bar);  // no crash, and the counter still moves on
    // From step 40 the counter goes to 41 and not back to 0, so a step beyond the tables does not
    // complete the planet.
    EXPECT_EQ(Levelprogression::torchProgress(), 41);
}

TEST_F(LevelprogressionTest, DestroyingTheBarClearsItsEvent) {
    int raised = 0;
    Levelprogression::OnCompleteProgression += [&] { ++raised; };
    Levelprogression* bar = MakeBar();
    DestroyImmediate(bar->gameObject());
    // The event is static and outlives the bar, so a handler left on it would still run here and
    // write to raised.
    Levelprogression::OnCompleteProgression.Invoke();
    EXPECT_EQ(raised, 0);
}

}  // namespace

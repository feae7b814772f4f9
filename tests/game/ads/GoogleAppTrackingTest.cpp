/*
 * Runs the consent component against a scripted consent SDK and checks what the outcome sets off:
 * one scene change, the success or failure event, the direct SDK's start, and the flags passed to
 * mediation and analytics. Each case scripts its policies first, then creates the component and
 * ticks time so the flow can play out. SceneLoader is swapped for a lambda, so a scene change is
 * recorded or swallowed rather than carried out. Results are read from the request log, the
 * settings store and the component's static members, so each case begins with a new SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/GoogleAppTracking.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "platform/consent/SimulatedConsentSdk.h"
#include "tests/game/ads/AdsFixture.h"

namespace {
class GoogleAppTrackingTest : public AdsFixture {};

TEST_F(GoogleAppTrackingTest, EveryConsentOutcomeChangesSceneExactlyOnce) {
    using Choice = SimulatedConsentSdk::Choice;
    struct Case {
        const char* name;
        bool alreadyGiven;
        bool updateFails;
        Choice choice;
        bool initFails;
        bool success;  // OnConsentSucess rather than OnConsentFail
        int inits;     // direct SDK starts
        bool initialized;
        bool personalized;  // what the mediation and analytics SDKs are told
    };
    const Case cases[] = {
        {"given", false, false, Choice::Give, false, true, 1, true, true},
        // A refusal still lets ads come, only not personalised ones.
        {"refused", false, false, Choice::Refuse, false, true, 1, true, false},
        {"form fails", false, false, Choice::Fail, false, false, 0, false, false},
        {"update fails", false, true, Choice::Give, false, false, 0, false, false},
        {"given before", true, false, Choice::Give, false, true, 1, true, true},
        {"sdk fails", false, false, Choice::Give, true, true, 1, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // GoogleTest calls SetUp once per test, not per row, so it is repeated here; the exact
        // counts below, such as one scene change request, hold only from a clean start.
        SetUp();
        auto& consent = sim().consent().policy;
        consent.alreadyGiven = k.alreadyGiven;
        consent.updateFails = k.updateFails;
        consent.choice = k.choice;
        // A failing start still counts as a start: the "sdk fails" row expects one direct.init,
        // success and a scene change, while isInitialized must not read true.
        sim().policy().initFails = k.initFails;
        std::vector<int> loads;
        GoogleAppTracking::SceneLoader = [&](int index) { loads.push_back(index); };
        auto* analytics = GameObject::Create("Analytics")->AddComponent<QuorAnalysisManager>();
        ASSERT_TRUE(QuorAnalysisManager::Instance.get() == analytics);

        GoogleAppTracking* g = GameObject::Create("Consent")->AddComponent<GoogleAppTracking>();
        int successes = 0, failures = 0;
        // Subscribing after AddComponent but before the first Tick works only while the component
        // raises neither event during its creation.
        g->OnConsentSucess += [&] { ++successes; };
        g->OnConsentFail += [&] { ++failures; };
        Tick(3.f);

        EXPECT_EQ(loads.size(), 1u);
        // EXPECT_EQ does not stop the test, so this guards loads[0] when no scene was requested.
        if (!loads.empty()) {
            EXPECT_EQ(loads[0], SceneManager::GetActiveScene().buildIndex + 1);
        }
        EXPECT_EQ(GoogleAppTracking::sceneChangeRequests, 1);
        EXPECT_EQ(successes, k.success ? 1 : 0);
        EXPECT_EQ(failures, k.success ? 0 : 1);
        EXPECT_EQ(Requests("direct.init"), k.inits);
        // An empty optional counts as not initialized, which suits the rows where the SDK is never
        // started.
        EXPECT_EQ(GoogleAppTracking::isInitialized.value_or(false), k.initialized);
        EXPECT_EQ(AdRequestLog::Value("direct.testDevices"), "2");
        EXPECT_EQ(AdRequestLog::Value("mediation.consent"), k.personalized ? "true" : "false");
        // This flag is the inverse of consent: a refusal gives consent "false" and do_not_sell
        // "true".
        EXPECT_EQ(AdRequestLog::Value("mediation.metadata.do_not_sell"),
                  k.personalized ? "false" : "true");
        const auto expected = k.personalized ? ConsentStatus::Granted : ConsentStatus::Denied;
        for (auto [type, status] : AnalyticsSdk::Simulated().consent())
            EXPECT_EQ(status, expected) << ConsentTypeName(type);
        // Remove this row's analytics object and give the engine time to finish, so the next row's
        // instance check meets its own manager.
        Destroy(analytics->gameObject());
        Tick(0.1f);
    }
}

TEST_F(GoogleAppTrackingTest, TheAnswerIsRememberedSoTheNextLaunchAsksNoMore) {
    using Choice = SimulatedConsentSdk::Choice;
    for (Choice choice : {Choice::Give, Choice::Refuse}) {
        SCOPED_TRACE(choice == Choice::Give ? "given" : "refused");
        SetUp();
        GoogleAppTracking::SceneLoader = [](int) {};
        sim().consent().policy.choice = choice;
        GameObject::Create("Consent")->AddComponent<GoogleAppTracking>();
        Tick(3.f);
        EXPECT_EQ(Requests("consent.form"), 1);

        // Next launch: the SDK comes back fresh, the settings store keeps the answer, and a
        // different scripted choice is never asked for.
        const int32_t stored = PlayerPrefs::GetInt(SimulatedConsentSdk::kAnswerKey, -1);
        // The answer is read before this SetUp and written back after it, which simulates a
        // relaunch where only the settings store survives.
        SetUp();
        PlayerPrefs::SetInt(SimulatedConsentSdk::kAnswerKey, stored);
        GoogleAppTracking::SceneLoader = [](int) {};
        // If the form were asked again, this choice would make it fail instead of repeating the
        // stored answer.
        sim().consent().policy.choice = Choice::Fail;
        GameObject::Create("Consent")->AddComponent<GoogleAppTracking>();
        Tick(3.f);
        EXPECT_TRUE(ConsentSdk::Current().CanRequestAds());
        EXPECT_EQ(ConsentSdk::Current().CanShowPersonalizedAds(), choice == Choice::Give);
        EXPECT_EQ(AdRequestLog::Value("mediation.consent"),
                  choice == Choice::Give ? "true" : "false");
    }
}

TEST_F(GoogleAppTrackingTest, APresenterAnswersTheFormInsteadOfThePolicy) {
    // Holds the completion callback instead of calling it, so the test decides when the player
    // answers.
    struct FakeForm : ConsentFormPresenter {
        void Show(std::function<void(bool)> done) override {
            ++shown;
            pending = std::move(done);
        }
        int shown = 0;
        std::function<void(bool)> pending;
    } form;
    std::vector<int> loads;
    GoogleAppTracking::SceneLoader = [&](int index) { loads.push_back(index); };
    sim().consent().SetFormPresenter(&form);
    // The policy says Give while the presenter later answers false, so a refusal at the end proves
    // the presenter was the one heard.
    sim().consent().policy.choice = SimulatedConsentSdk::Choice::Give;
    GameObject::Create("Consent")->AddComponent<GoogleAppTracking>();
    Tick(5.f);
    // The player takes their time: nothing moves on until they answer.
    ASSERT_EQ(form.shown, 1);
    EXPECT_TRUE(loads.empty());
    form.pending(false);
    Tick(1.f);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(ConsentSdk::Current().CanShowPersonalizedAds());
    // The refusal is stored as 0; the -1 default would show that nothing was saved.
    EXPECT_EQ(PlayerPrefs::GetInt(SimulatedConsentSdk::kAnswerKey, -1), 0);
    // The SDK was given the address of a local, so it is detached before form goes out of scope.
    sim().consent().SetFormPresenter(nullptr);
}
}  // namespace

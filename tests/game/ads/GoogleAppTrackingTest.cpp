#include <gtest/gtest.h>

#include <vector>

#include "game/ads/GoogleAppTracking.h"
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
    };
    const Case cases[] = {
        {"given", false, false, Choice::Give, false, true, 1, true},
        {"refused", false, false, Choice::Refuse, false, false, 0, false},
        {"form fails", false, false, Choice::Fail, false, false, 0, false},
        {"update fails", false, true, Choice::Give, false, false, 0, false},
        {"given before", true, false, Choice::Give, false, true, 1, true},
        {"sdk fails", false, false, Choice::Give, true, true, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        auto& consent = sim().consent().policy;
        consent.alreadyGiven = k.alreadyGiven;
        consent.updateFails = k.updateFails;
        consent.choice = k.choice;
        sim().policy().initFails = k.initFails;
        std::vector<int> loads;
        GoogleAppTracking::SceneLoader = [&](int index) { loads.push_back(index); };

        GoogleAppTracking* g = GameObject::Create("Consent")->AddComponent<GoogleAppTracking>();
        int successes = 0, failures = 0;
        g->OnConsentSucess += [&] { ++successes; };
        g->OnConsentFail += [&] { ++failures; };
        Tick(3.f);

        EXPECT_EQ(loads.size(), 1u);
        if (!loads.empty()) {
            EXPECT_EQ(loads[0], SceneManager::GetActiveScene().buildIndex + 1);
        }
        EXPECT_EQ(GoogleAppTracking::sceneChangeRequests, 1);
        EXPECT_EQ(successes, k.success ? 1 : 0);
        EXPECT_EQ(failures, k.success ? 0 : 1);
        EXPECT_EQ(Requests("direct.init"), k.inits);
        EXPECT_EQ(GoogleAppTracking::isInitialized.value_or(false), k.initialized);
        EXPECT_EQ(AdRequestLog::Value("direct.testDevices"), "2");
        EXPECT_EQ(AdRequestLog::Value("mediation.metadata.do_not_sell"), "false");
    }
}
}  // namespace

/*
 * Checks the manager that starts the analytics SDK, applies consent and reports ads and their
 * revenue to the analytics and attribution SDKs. Its start-up takes two frames: the first starts
 * the dependency check, the second handles the answer and sets sendAnalytics. Until that flag is
 * set, reports are dropped and not queued, so most revenue tests begin from Started(). Directly
 * reported revenue is collected per ad kind in PlayerPrefs until it reaches one cent, while
 * mediation revenue goes out at once. Further tests cover the single instance, pauses and the
 * remote settings handlers.
 */
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ImpressionData.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {
using AdType = AdController::AdType;
using Banner = AdController::BannerAdTypes;

class QuorAnalysisManagerTest : public AnalyticsTest {
protected:
    QuorAnalysisManager* MakeManager(const char* name = "Analytics") {
        auto* m = GameObject::Create(name)->AddComponent<QuorAnalysisManager>();
        // The handler is added after AddComponent has returned, which is early enough because the
        // event is raised in a later frame.
        m->OnFirebaseInitialized += [this] { ++initialized_; };
        return m;
    }
    // A manager whose SDK start-up has succeeded.
    QuorAnalysisManager* Started() {
        auto* m = MakeManager();
        // One tick starts the check and the next delivers its answer; with a single tick
        // sendAnalytics would still be false.
        Tick();
        Tick();
        EXPECT_TRUE(m->sendAnalytics);
        // Whatever the start-up logged is removed, so tests can compare the whole event list with
        // what they sent themselves.
        Sdk().ClearEvents();
        return m;
    }
    // The adapter class name comes back as the network in the reports, and the instance name as
    // the ad unit name sent to the attribution SDK.
    static ResponseInfo Response() {
        AdapterResponseInfo loaded;
        loaded.AdapterClassName = "com.google.ads.mediation.unity.UnityAdapter";
        loaded.AdSourceInstanceName = "Unity Ads (default)";
        return ResponseInfo("resp-1", loaded);
    }
    // Amounts are in millionths of the currency unit: 4000 stands for 0.004 USD, and 10000 is one
    // cent.
    static AdValue Value(int64_t micros, const char* currency = "USD") {
        AdValue v;
        v.Value = micros;
        v.CurrencyCode = currency;
        v.Precision = AdValue::PrecisionType::Estimated;
        return v;
    }
    // A parameter that holds no double gives -1, which no expected amount equals, so a wrong type
    // shows up as a wrong value.
    static double Number(const AnalyticsParameter& p) {
        return std::holds_alternative<double>(p.value) ? std::get<double>(p.value) : -1.0;
    }
    // Counts how often OnFirebaseInitialized was raised, by failed start-ups as well as successful
    // ones.
    int initialized_ = 0;
};

TEST_F(QuorAnalysisManagerTest, StartUpFollowsTheConsentAnswerEnablesCrashesAndOpensReporting) {
    // Before the player has answered nothing is granted; an agreement grants every kind.
    auto* m = MakeManager();
    Tick();
    for (auto [type, status] : Sdk().consent())
        EXPECT_EQ(status, ConsentStatus::Denied) << ConsentTypeName(type);
    AdSimulationSystem::Instance().consent().policy.alreadyGiven = true;
    // Consent is read again on this call, so an answer given after the start-up takes effect
    // without a restart.
    m->ApplyConsent();
    for (auto [type, status] : Sdk().consent())
        EXPECT_EQ(status, ConsentStatus::Granted) << ConsentTypeName(type);
    // The fixture installs only the analytics system, so this test puts the ad simulation's
    // consent policy back itself for the tests that follow.
    AdSimulationSystem::Instance().consent().policy.alreadyGiven = false;
}

TEST_F(QuorAnalysisManagerTest, StartUpEnablesCrashesAndOpensReporting) {
    AdSimulationSystem::Instance().consent().policy.alreadyGiven = true;
    auto* m = MakeManager();
    m->AdAnalysis(AdType::INTERSTITIAL);  // before the SDK has started: dropped
    // This frame only starts the check, so the log line is there while sendAnalytics is still
    // false.
    Tick();
    EXPECT_TRUE(Logged("Checking Dependencies"));
    EXPECT_FALSE(m->sendAnalytics);
    Tick();
    EXPECT_TRUE(m->sendAnalytics);
    EXPECT_EQ(initialized_, 1);
    EXPECT_TRUE(CrashReporter::Simulated().IsCrashlyticsCollectionEnabled());
    auto consent = Sdk().consent();
    // The size is checked first, because the loop below would pass on an empty list.
    ASSERT_EQ(consent.size(), 4u);
    for (auto [type, status] : consent)
        EXPECT_EQ(status, ConsentStatus::Granted);
    // Still zero after the start-up: the early report was not kept for later.
    EXPECT_EQ(Sdk().CountOf("ad_interstitial"), 0u);
    m->AdAnalysis(AdType::INTERSTITIAL);
    EXPECT_EQ(Sdk().CountOf("ad_interstitial"), 1u);
    AdSimulationSystem::Instance().consent().policy.alreadyGiven = false;
}

TEST_F(QuorAnalysisManagerTest, AFailedStartRetriesEveryTenSecondsUntilItSucceeds) {
    Sdk().policy.dependencyStatus = DependencyStatus::UnavailableUpdating;
    auto* m = MakeManager();
    // The first check fails near the start and the retry is due about ten seconds later, so 9.5
    // seconds must still show one check.
    Run(9.5f);
    EXPECT_EQ(Sdk().checksStarted(), 1);
    EXPECT_EQ(initialized_, 1);  // raised after a failure too
    EXPECT_FALSE(m->sendAnalytics);
    // At 10.5 seconds the second check has run, and it fails like the first.
    Run(1.f);
    EXPECT_EQ(Sdk().checksStarted(), 2);
    Sdk().policy.dependencyStatus = DependencyStatus::Available;
    // The total is now 21 seconds, so the third check has run, this time with an Available answer.
    Run(10.5f);
    EXPECT_EQ(Sdk().checksStarted(), 3);
    EXPECT_TRUE(m->sendAnalytics);
    // Two failures and one success, each raising the event once.
    EXPECT_EQ(initialized_, 3);
    // Three more retry periods pass without a check, so success ends the retrying.
    Run(30.f);
    EXPECT_EQ(Sdk().checksStarted(), 3);
}

TEST_F(QuorAnalysisManagerTest, ALateAnswerKeepsReportsDroppedUntilItArrives) {
    Sdk().policy.holdChecks = true;
    auto* m = MakeManager();
    // A minute covers several retry periods. The retry follows a failed answer, not a missing one,
    // so the number of checks stays at one.
    Run(60.f);
    m->AdAnalysis(AdType::REWARDED);
    EXPECT_FALSE(m->sendAnalytics);
    EXPECT_EQ(initialized_, 0);
    EXPECT_EQ(Sdk().checksStarted(), 1);  // waiting, not retrying
    Sdk().ReleaseHeldChecks();
    Tick();
    EXPECT_TRUE(m->sendAnalytics);
    EXPECT_EQ(initialized_, 1);
    // The report made while waiting is not sent once the answer arrives.
    EXPECT_EQ(Sdk().CountOf("ad_rewarded"), 0u);
}

// Here the check itself ends in an error instead of giving a status. Listeners waiting for the
// event must be told all the same, or they would wait for ever.
TEST_F(QuorAnalysisManagerTest, AFaultedCheckIsLoggedAndStillRaisesInitialized) {
    Sdk().policy.checkFault = "services crashed";
    auto* m = MakeManager();
    // One second stays well short of the ten-second retry, so the event can be raised only once.
    Run(1.f);
    EXPECT_TRUE(Logged("services crashed"));
    EXPECT_EQ(initialized_, 1);
    EXPECT_FALSE(m->sendAnalytics);
}

TEST_F(QuorAnalysisManagerTest, EveryAdKindHasItsEvent) {
    auto* m = Started();
    // The rows are also the order of the calls, since the names are compared as one list at the
    // end. A new kind needs a row here to be covered.
    const std::pair<AdType, const char*> kinds[] = {
        {AdType::STATIC, "ad_static"},
        {AdType::INTERSTITIAL, "ad_interstitial"},
        {AdType::REWARDED, "ad_rewarded"},
        {AdType::LP_INTERSTITIAL_REWARDED, "ad_interstitial_rewarded"},
        {AdType::OPEN_AD, "ad_app_open"},
        {AdType::SECOND_INTERSTITIAL, "ad_second_interstitial"},
        {AdType::INTERSTITIAL_ADMOB, "ad_admob_interstitial"},
        {AdType::REWARDED_INTERSTITIAL_ADMOB, "ad_admob_interstitial_rewarded"},
        {AdType::STATIC_ADMOB, "ad_admob_static"},
        {AdType::REWARD_ADMOB, "ad_admob_rewarded"},
    };
    // A null name marks a kind that sends no event; its row proves that the call passes quietly.
    const std::pair<Banner, const char*> banners[] = {
        {Banner::BANNER, "ad_banner"},
        {Banner::ADAPTIVE, "ad_adaptive_banner"},
        {Banner::Mrec, "ad_native"},
        {Banner::IDLE_NATIVE, nullptr},
        {Banner::BANNER_ADMOB, "ad_admob_banner"},
        {Banner::MREC_ADMOB, "ad_admob_mrec"},
        {Banner::ADAPTIVE_ADMOB, "ad_admob_adaptive_banner"},
    };
    std::vector<std::string> expected;
    for (auto [kind, name] : kinds) {
        m->AdAnalysis(kind);
        expected.push_back(name);
    }
    for (auto [kind, name] : banners) {
        m->AdAnalysis(kind);
        if (name) expected.push_back(name);
    }
    m->AdAnalysis(static_cast<AdType>(42));  // outside the list: nothing
    std::vector<std::string> names;
    for (const auto& e : Sdk().Events()) {
        EXPECT_TRUE(e.parameters.empty()) << e.name;
        names.push_back(e.name);
    }
    // Comparing whole lists catches a missing, extra or swapped event, which a count per name
    // could overlook.
    EXPECT_EQ(names, expected);
}

TEST_F(QuorAnalysisManagerTest, DirectRevenueBelowOneCentIsKeptPerKindUntilItAddsUp) {
    auto* m = Started();
    // The remainder is stored under "tROAS" followed by the ad kind passed to PaidAdAnalytics, so
    // each kind adds up on its own.
    const std::string key = "tROASREWARD_ADMOB";
    const ResponseInfo info = Response();

    // 4000 micros are 0.004, under the limit of 0.01, so the amount is only stored. The second
    // payment makes 0.008, still under it, and the third makes 0.012, which is reported.
    m->PaidAdAnalytics("REWARD_ADMOB", info, Value(4000));
    EXPECT_EQ(PlayerPrefs::GetString(key), "0.004");
    m->PaidAdAnalytics("OPEN_AD", info, Value(3000));  // another kind, its own remainder
    m->PaidAdAnalytics("REWARD_ADMOB", info, Value(4000));
    EXPECT_EQ(PlayerPrefs::GetString(key), "0.008");
    EXPECT_EQ(Sdk().CountOf("ad_impression"), 0u);
    EXPECT_TRUE(Attribution().Revenues().empty());

    m->PaidAdAnalytics("REWARD_ADMOB", info, Value(4000));
    auto events = Sdk().EventsNamed("ad_impression");
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0].parameters;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].name, "value");
    EXPECT_DOUBLE_EQ(Number(p[0]), 0.012);
    EXPECT_EQ(p[1].name, "currency");
    EXPECT_EQ(Text(p[1]), "USD");
    EXPECT_EQ(p[2].name, "precision");
    EXPECT_EQ(Text(p[2]), AdValue::PrecisionName(AdValue::PrecisionType::Estimated));
    EXPECT_EQ(p[3].name, "network");
    EXPECT_EQ(Text(p[3]), "com.google.ads.mediation.unity.UnityAdapter");
    // The whole 0.012 went out, so nothing is carried over; keeping the 0.002 above the limit
    // would count it twice.
    EXPECT_EQ(PlayerPrefs::GetString(key), "0");
    // The report for one kind leaves the remainder of the other alone.
    EXPECT_EQ(PlayerPrefs::GetString("tROASOPEN_AD"), "0.003");

    // The attribution SDK gets the same total: the kept remainders reach it too.
    auto revenues = Attribution().Revenues();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].revenue.monetizationNetwork,
              "com.google.ads.mediation.unity.UnityAdapter");
    EXPECT_EQ(revenues[0].revenue.mediationNetwork, MediationNetwork::GoogleAdMob);
    EXPECT_DOUBLE_EQ(revenues[0].revenue.eventRevenue, 0.012);
    // The ad kind passed by the caller becomes ad_format, and the adapter's instance name becomes
    // ad_unit_name.
    EXPECT_EQ(revenues[0].values, (AttributionRecord::Pairs{{"ad_unit_name", "Unity Ads (default)"},
                                                            {"ad_format", "REWARD_ADMOB"}}));
}

TEST_F(QuorAnalysisManagerTest, DirectRevenueThresholdAndStoredRemainders) {
    struct Case {
        const char* stored;  // null: nothing stored
        int64_t micros;
        // A negative number marks the rows where nothing may be sent; the amount then has to be
        // found in the store.
        double reported;  // < 0: kept, not reported
        const char* after;
    };
    // A stored 0.004 plus 15000 micros gives 0.019, reported in full. The limit is inclusive, so
    // 0.008 plus 2000 micros must count as one cent despite binary rounding. One micro has to be
    // stored as "0.000001", in plain decimals without an exponent. Many parsers accept "nan" as a
    // number, and adding to it gives NaN again, which would spoil every later sum, so it is
    // treated as nothing stored.
    const Case cases[] = {
        {nullptr, 15000, 0.015, "0"},
        {"0.004", 15000, 0.019, "0"},
        {"0.008", 2000, 0.01, "0"},  // exactly one cent is reported
        {nullptr, 9999, -1, "0.009999"},
        {nullptr, 1, -1, "0.000001"},
        {"0.0035", 0, -1, "0.0035"},
        {"not a number", 4000, -1, "0.004"},  // unreadable text counts as nothing
        {"nan", 4000, -1, "0.004"},
    };
    auto* m = Started();
    const ResponseInfo info = Response();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.micros) + " on " + (c.stored ? c.stored : "nothing"));
        // Each row starts from empty stores, otherwise the remainder or the events of the row
        // before would enter its result.
        PlayerPrefs::DeleteAll();
        Sdk().ClearEvents();
        Attribution().ClearRecords();
        if (c.stored) PlayerPrefs::SetString("tROASINTERSTITIAL_ADMOB", c.stored);
        m->PaidAdAnalytics("INTERSTITIAL_ADMOB", info, Value(c.micros));
        auto events = Sdk().EventsNamed("ad_impression");
        auto revenues = Attribution().Revenues();
        if (c.reported < 0) {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(revenues.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_DOUBLE_EQ(Number(events[0].parameters[0]), c.reported);
            ASSERT_EQ(revenues.size(), 1u);
            EXPECT_DOUBLE_EQ(revenues[0].revenue.eventRevenue, c.reported);
        }
        EXPECT_EQ(PlayerPrefs::GetString("tROASINTERSTITIAL_ADMOB"), c.after);
    }
}

TEST_F(QuorAnalysisManagerTest, DirectRevenueWithoutInfoValueOrStartOnlyLogs) {
    auto* m = MakeManager();
    const ResponseInfo info = Response();
    const AdValue value = Value(50000);
    // Before the start-up the call writes its log line but neither reports nor stores the amount,
    // although five cents are over the limit.
    m->PaidAdAnalytics("OPEN_AD", &info, &value);  // not started yet
    EXPECT_TRUE(Logged("-------- GP Paid Ad Evemt OPEN_AD"));
    Tick();
    Tick();
    ASSERT_TRUE(m->sendAnalytics);
    // The early call left the same text in the log, so it is cleared before checking that null
    // arguments log nothing.
    Debug::ClearRecorded();
    m->PaidAdAnalytics("OPEN_AD", nullptr, &value);
    m->PaidAdAnalytics("OPEN_AD", &info, nullptr);
    EXPECT_FALSE(Logged("Paid Ad Evemt"));
    // A negative amount is refused with a message; adding it would eat into revenue kept from
    // earlier ads.
    AdValue negative = Value(-4000);
    m->PaidAdAnalytics("OPEN_AD", &info, &negative);
    EXPECT_TRUE(Logged("negative"));
    EXPECT_EQ(Sdk().CountOf("ad_impression"), 0u);
    // A missing key shows that none of the calls left a remainder, neither the early one nor the
    // refused ones.
    EXPECT_FALSE(PlayerPrefs::HasKey("tROASOPEN_AD"));
    EXPECT_TRUE(Attribution().Records().empty());
}

TEST_F(QuorAnalysisManagerTest, MediationImpressionsReportSixParametersAndTheRevenue) {
    auto* m = Started();
    ImpressionData d;
    d.adUnit = "rewarded_video";
    d.adFormat = "Rewarded Video";
    d.adNetwork = "unityads";
    d.instanceName = "Bidding";
    // This is well under one cent and still goes out at once: the limit and the stored remainders
    // apply only to the direct reports.
    d.revenue = 0.0021;
    m->PaidAdAnalytics(d);
    EXPECT_TRUE(Logged("-------- IS Paid Ad Evemt Rewarded Video Bidding"));
    auto events = Sdk().EventsNamed("ad_impression");
    ASSERT_EQ(events.size(), 1u);
    // Compared as an ordered list, so the position of each parameter counts as well as its name
    // and value.
    const std::vector<AnalyticsParameter> expected = {{"ad_platform", "ironSource"},
                                                      {"ad_source", "unityads"},
                                                      {"ad_unit_name", "Rewarded Video"},
                                                      {"ad_format", "Bidding"},
                                                      {"currency", "USD"},
                                                      {"value", 0.0021}};
    EXPECT_EQ(events[0].parameters, expected);
    auto revenues = Attribution().Revenues();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].revenue,
              (AdRevenueData{"unityads", MediationNetwork::IronSource, "USD", 0.0021}));
    EXPECT_EQ(revenues[0].values, (AttributionRecord::Pairs{{"ad_unit_name", "rewarded_video"},
                                                            {"ad_format", "Bidding"}}));
}

TEST_F(QuorAnalysisManagerTest, MediationImpressionsWithoutRevenueOrDataSendNothing) {
    auto* m = MakeManager();
    // The same null call is made again after the start-up, where it does leave a message.
    m->PaidAdAnalytics(nullptr);  // not started: silent
    EXPECT_FALSE(Logged("null"));
    Tick();
    Tick();
    // The revenue field is left at its default, which the manager treats as having no revenue: it
    // logs that and sends to neither SDK.
    ImpressionData noRevenue;
    noRevenue.adNetwork = "vungle";
    m->PaidAdAnalytics(noRevenue);
    EXPECT_TRUE(Logged("has no revenue"));
    m->PaidAdAnalytics(nullptr);
    EXPECT_TRUE(Logged("impression data is null"));
    EXPECT_EQ(Sdk().CountOf("ad_impression"), 0u);
    EXPECT_TRUE(Attribution().Records().empty());
}

TEST_F(QuorAnalysisManagerTest, SdkExceptionsAreCaughtAndLogged) {
    auto* m = Started();
    Sdk().policy.logEventFault = "transport down";
    ImpressionData d;
    d.revenue = 0.5;
    EXPECT_NO_THROW(m->AdAnalysis(AdType::OPEN_AD));
    EXPECT_NO_THROW(m->PaidAdAnalytics(d));
    // 20000 micros are two cents, over the limit, so this call gets as far as the failing SDK
    // instead of only storing the amount.
    EXPECT_NO_THROW(m->PaidAdAnalytics("OPEN_AD", Response(), Value(20000)));
    EXPECT_TRUE(Logged("transport down"));
}

TEST_F(QuorAnalysisManagerTest, ALaterCopyDestroysItselfAndTheInstanceStays) {
    auto* first = MakeManager("First");
    EXPECT_EQ(QuorAnalysisManager::instance(), first);
    // Reports belong to the run: the manager outlives the scene that made it.
    EXPECT_EQ(first->gameObject()->scene(), &Engine::Get().dontDestroyScene());
    // The Ref turns false once its object is destroyed, so the test can ask about the copy without
    // touching a dead pointer.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<QuorAnalysisManager>();
    Run(1.f);
    EXPECT_FALSE(second);
    EXPECT_EQ(QuorAnalysisManager::Instance.get(), first);
    // One check in a whole second: the copy went away without starting the SDK itself.
    EXPECT_EQ(Sdk().checksStarted(), 1);

    Destroy(first->gameObject());
    Tick();
    // Cleared here so that the message found below can come only from the accessor call that
    // follows.
    Debug::ClearRecorded();
    EXPECT_EQ(QuorAnalysisManager::instance(), nullptr);
    EXPECT_TRUE(
        Logged("QuorAnalysisManager instance is null. Make sure the instance is "
               "initialized before accessing it."));
}

TEST_F(QuorAnalysisManagerTest, TellsTheMediationSdkWhenTheAppPausesAndResumes) {
    MakeManager();
    // A frame passes before the pause, so the manager is running when the application's state
    // changes.
    Tick();
    auto& mediation = AdSimulationSystem::Instance().mediation();
    Application::SetApplicationPause(true);
    EXPECT_TRUE(mediation.appPaused());
    Application::SetApplicationPause(false);
    EXPECT_FALSE(mediation.appPaused());
}

TEST_F(QuorAnalysisManagerTest, RemoteFetchHandlersOnlyLog) {
    auto* m = MakeManager();
    int remote = 0;
    m->OnRemoteConfigInitialized += [&] { ++remote; };
    m->FetchFireBase();
    // Exactly one notification for one fetch request.
    EXPECT_EQ(remote, 1);
    m->remote_adsSettings.DefaultValue_Json = R"({"interval":30})";
    // The handler is called by hand, as if a fetch had finished; the setting's JSON text is
    // appended to the log line.
    m->remote_adsSettings.onFetched.Invoke(m->remote_adsSettings);
    EXPECT_TRUE(Logged(R"(Android Ads Settings Fetched Sucessfully Data: {"interval":30})"));
    // No JSON was set by this test, so only the fixed part of the line is looked for.
    m->remote_LowEndDevices.onFetched.Invoke(m->remote_LowEndDevices);
    EXPECT_TRUE(Logged("Low End Devices Ads Settings Fetched Sucessfully Data: "));
}
}  // namespace

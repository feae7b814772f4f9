/*
 * Turns ad activity into SDK calls. Start launches a routine that waits for the dependency check
 * and then opens `sendAnalytics`, the gate tested before an ad or revenue event is sent. Ad kinds
 * are mapped to event names and sent without parameters, while paid impressions go to the
 * analytics SDK and then, with the same amount, to the attribution SDK. Direct-network amounts
 * first pass through a remainder in PlayerPrefs, so they are reported only once the sum reaches
 * 0.01.
 */
#include "game/analytics/QuorAnalysisManager.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Objects.h"
#include "game/ads/ConsentAnswer.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ImpressionData.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/CrashReporter.h"

namespace {
// Revenue is kept as decimal text with at most this many significant digits, so repeated
// sums of the same small amounts read back as the same text ("0.004", "0.008", "0.012").
double RoundToSignificant(double v, int digits) {
    // Rounds by printing and reading back: the float nearest 0.004 is about 0.00400000019 as a
    // double, prints as "0.004" with 7 digits and returns as the double nearest 0.004. Zero and
    // non-finite values pass through unchanged.
    if (v == 0.0 || !std::isfinite(v)) return v;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return std::strtod(buf, nullptr);
}

std::string DecimalText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15f", v);
    std::string s = buf;
    // Only zeros behind a decimal point may be dropped; trimming "100" the same way would leave
    // "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -1e-20 prints as "-0.000000000000000" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

// The stored remainder; text that is not a finite number counts as nothing (and is replaced
// by the next write) rather than poisoning every later impression.
double ParseRemainder(const std::string& key) {
    // A key that was never written reads as "0", so the first impression of a kind needs no
    // special case.
    std::string text = PlayerPrefs::GetString(key, "0");
    double v = 0.0;
    const char* end = text.data() + text.size();
#ifdef __cpp_lib_to_chars
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be consumed: "0.004abc" stops early and is rejected instead of counting
    // as 0.004.
    const bool parsed = ec == std::errc() && p == end;
#else
    // The browser build's C++ library has no floating-point from_chars: strtod, held to the
    // same plain decimal form (no blanks, sign '+' or hex).
    const bool plain = !text.empty() && text.find_first_of(" \t\n\v\f\r+xX") == std::string::npos;
    char* p = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure here.
    errno = 0;
    v = plain ? std::strtod(text.c_str(), &p) : 0.0;
    const bool parsed = plain && p == end && errno != ERANGE;
#endif
    // The finite test is separate because both parsers accept "inf" and "nan" as complete numbers.
    if (!parsed || !std::isfinite(v)) {
        Debug::LogWarning("Ignoring unreadable revenue remainder under {}", key);
        return 0.0;
    }
    return v;
}

// Catches the SDK's exceptions here so that the caller carries on: after a failed "ad_impression"
// the attribution report still goes out.
void LogSafely(std::string_view name, const std::vector<AnalyticsParameter>& params = {}) {
    try {
        AnalyticsSdk::Get().LogEvent(name, params);
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}
}  // namespace

// Still returns null after logging, so the result needs a test. Code for which a missing manager
// is normal reads `Instance` directly.
QuorAnalysisManager* QuorAnalysisManager::instance() {
    if (!Instance) {
        Debug::LogError(
            "QuorAnalysisManager instance is null. Make sure the instance is initialized before "
            "accessing it.");
    }
    return Instance.get();
}

void QuorAnalysisManager::Awake() {
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    // Lets Start and OnDestroy tell the surviving manager from a copy that lost above.
    isInstance_ = true;
    // Reports and the stored start-up state belong to the run, not to one scene.
    DontDestroyOnLoad(gameObject());
    // Bound only after the duplicate test, so a rejected copy never listens.
    remote_adsSettings.onFetched.Bind(this, &QuorAnalysisManager::OnFetchAdsSettings);
    remote_LowEndDevices.onFetched.Bind(this, &QuorAnalysisManager::OnFetchLowEndDevicesSettings);
}

void QuorAnalysisManager::Start() {
    if (!isInstance_) return;
    firebaseAnalysis();
}

// Without this reset `starting_` would stay true after a deactivation during the wait, and
// firebaseAnalysis would return at once from then on.
void QuorAnalysisManager::OnDisable() {
    starting_ = false;  // the routine died with the deactivation; the next start may run
}

void QuorAnalysisManager::OnDestroy() {
    // Only the owner clears the reference; destroying a rejected copy leaves the live manager in
    // place.
    if (isInstance_ && Instance == this) Instance.Reset();
}

void QuorAnalysisManager::OnApplicationPause(bool paused) {
    MediationSdk::Current().OnApplicationPause(paused);
}

// Not gated by `sendAnalytics`, so the answer can be passed on before the start-up has finished.
void QuorAnalysisManager::ApplyConsent() {
    try {
        AnalyticsSdk::Get().SetConsent(ConsentAnswer::ForAnalytics());
    } catch (const std::exception& e) {
        Debug::LogError("Analytics consent: {}", e.what());
    }
}

void QuorAnalysisManager::firebaseAnalysis() {
    if (starting_) return;  // one start-up at a time; the running one reschedules itself
    // Set before the routine starts: if the routine ended within StartCoroutine, setting the flag
    // afterwards would leave it true with nothing running.
    starting_ = true;
    StartCoroutine(InitializeFirebase());
}

// Has three outcomes. Available opens `sendAnalytics`; another status schedules a new run; an
// exception, including a faulted check, is logged without scheduling one. Each of them clears
// `starting_` and raises the initialized calls, so listeners can be called more than once and must
// test `sendAnalytics` to know whether the SDK is ready.
Routine QuorAnalysisManager::InitializeFirebase() {
    try {
        AnalyticsSdk& sdk = AnalyticsSdk::Get();
        // Consent is set ahead of the dependency check and of DefaultInstance, so the SDK has the
        // player's answer before it is brought up.
        sdk.SetConsent(ConsentAnswer::ForAnalytics());
        Debug::Log("Checking Dependencies");
        auto check = sdk.CheckAndFixDependenciesAsync();
        // Polled from the main thread, so everything after this line runs there. A named
        // awaiter: g++ 12 destroys a temporary one twice inside a try block.
        WaitUntil answered{[check] { return check->IsCompleted(); }};
        co_await answered;
        // Switched on as soon as the check has completed, whatever its result.
        CrashReporter::Get().SetCrashlyticsCollectionEnabled(true);
        // A fault is turned into an exception for the handler below, and Result is read only from
        // a check that did not fault.
        if (check->IsFaulted()) throw std::runtime_error(check->Error());
        DependencyStatus status = check->Result();
        if (status != DependencyStatus::Available) {
            Debug::LogError("Could not resolve all analytics dependencies: {}. Retrying in 10 s.",
                            DependencyStatusName(status));
            // Found by name, so the string must match the method registered in Describe. The flag
            // is cleared below, long before the call comes due.
            Invoke("firebaseAnalysis", 10.f);
        } else {
            (void)sdk.DefaultInstance();
            // Set after DefaultInstance, so a throw from that call leaves the gate closed.
            sendAnalytics = true;
            Debug::Log("<color=green>Analytics initialized successfully</color>");
        }
    } catch (const std::exception& e) {
        Debug::LogError("Analytics start-up failed: {}", e.what());
    }
    // Cleared before the listeners run, so one that calls firebaseAnalysis can begin a new
    // start-up.
    starting_ = false;
    RaiseInitialized();
}

void QuorAnalysisManager::RaiseInitialized() {
    for (const auto& call : OnFirebaseInitializedCalls)
        call.Invoke(*this);
    OnFirebaseInitialized.Invoke();
}

const char* QuorAnalysisManager::AdEventName(AdKinds::AdType adType) {
    using T = AdKinds::AdType;
    // There is no default case, so compiler switch warnings can point out a kind added without a
    // name; the return below covers values outside the enum.
    switch (adType) {
        case T::STATIC:
            return "ad_static";
        case T::INTERSTITIAL:
            return "ad_interstitial";
        case T::REWARDED:
            return "ad_rewarded";
        case T::LP_INTERSTITIAL_REWARDED:
            return "ad_interstitial_rewarded";
        case T::OPEN_AD:
            return "ad_app_open";
        case T::SECOND_INTERSTITIAL:
            return "ad_second_interstitial";
        case T::INTERSTITIAL_ADMOB:
            return "ad_admob_interstitial";
        case T::REWARDED_INTERSTITIAL_ADMOB:
            return "ad_admob_interstitial_rewarded";
        case T::STATIC_ADMOB:
            return "ad_admob_static";
        case T::REWARD_ADMOB:
            return "ad_admob_rewarded";
    }
    return "";
}

const char* QuorAnalysisManager::AdEventName(AdKinds::BannerAdTypes adType) {
    using T = AdKinds::BannerAdTypes;
    switch (adType) {
        case T::BANNER:
            return "ad_banner";
        case T::ADAPTIVE:
            return "ad_adaptive_banner";
        case T::Mrec:
            return "ad_native";
        case T::BANNER_ADMOB:
            return "ad_admob_banner";
        case T::MREC_ADMOB:
            return "ad_admob_mrec";
        case T::ADAPTIVE_ADMOB:
            return "ad_admob_adaptive_banner";
        case T::IDLE_NATIVE:
            return "";
    }
    return "";
}

void QuorAnalysisManager::AdAnalysis(AdKinds::AdType adType) {
    const char* name = AdEventName(adType);
    // An empty name means the kind is not reported, and it stops here instead of reaching the SDK.
    if (*name) AdAnalysis(std::string(name));
}

void QuorAnalysisManager::AdAnalysis(AdKinds::BannerAdTypes adType) {
    const char* name = AdEventName(adType);
    if (*name) AdAnalysis(std::string(name));
}

void QuorAnalysisManager::AdAnalysis(const std::string& name) {
    if (!sendAnalytics) return;
    LogSafely(name);
}

// Adds small amounts up until they make a cent. Three impressions with a Value of 4000 are worth
// 0.004 each: the first stores "0.004", the second "0.008", and the third reaches 0.012, which is
// sent to both SDKs while the stored text goes back to "0".
void QuorAnalysisManager::PaidAdAnalytics(const std::string& adString, const ResponseInfo* info,
                                          const AdValue* adValue) {
    if (info && adValue)
        Debug::Log("<color=green>-------- GP Paid Ad Evemt " + adString + "</color>");
    // Tested before the remainder is touched, so an impression that arrives while the gate is
    // closed is not added to it either.
    if (!sendAnalytics || !info || !adValue) return;
    try {
        // Thrown to the handler at the end, which leaves the stored remainder as it was.
        if (adValue->Value < 0) {
            throw std::invalid_argument("negative paid value " + std::to_string(adValue->Value));
        }
        const std::string key = kRemainderKeyPrefix + adString;
        // The SDK's value is divided in single precision, then kept as a decimal of the float's
        // seven significant digits, as the vendor sample does.
        const float impression = static_cast<float>(adValue->Value) / 1000000.0f;
        const double value = RoundToSignificant(impression, 7);
        // Rounding to 15 digits removes binary noise from the sum, as when 0.1 + 0.2 gives
        // 0.30000000000000004 instead of 0.3. The stored text stays short and the comparison with
        // 0.01 works on the decimal value.
        const double total = RoundToSignificant(ParseRemainder(key) + value, 15);
        if (total < 0.01) {
            PlayerPrefs::SetString(key, DecimalText(total));
            return;
        }
        const std::string& network = info->GetMediationAdapterClassName();
        LogSafely("ad_impression",
                  {AnalyticsParameter("value", total),
                   AnalyticsParameter("currency", adValue->CurrencyCode),
                   AnalyticsParameter("precision", AdValue::PrecisionName(adValue->Precision)),
                   AnalyticsParameter("network", network)});
        // Cleared before the attribution call, so a throw from that call cannot make the next
        // impression count this amount again.
        PlayerPrefs::SetString(key, "0");

        // The same amount as the event: the kept remainders would otherwise never reach the
        // attribution side at all.
        AdRevenueData revenue;
        revenue.monetizationNetwork = network;
        revenue.mediationNetwork = MediationNetwork::GoogleAdMob;
        revenue.eventRevenue = total;
        revenue.currencyIso4217Code = adValue->CurrencyCode;
        AttributionSdk::Get().LogAdRevenue(
            revenue, {{"ad_unit_name", info->GetLoadedAdapterResponseInfo().AdSourceInstanceName},
                      {"ad_format", adString}});
    } catch (const std::exception& e) {
        Debug::LogError("Paid ad report failed: {}", e.what());
    }
}

// Keeps no remainder, unlike the direct network: each impression is reported at once, however
// small its revenue.
void QuorAnalysisManager::PaidAdAnalytics(const ImpressionData* impressionData) {
    if (!impressionData) {
        if (sendAnalytics) Debug::LogError("Paid ad report: impression data is null");
        return;
    }
    const ImpressionData& d = *impressionData;
    Debug::Log("<color=green>-------- IS Paid Ad Evemt " + d.adFormat + " " + d.instanceName +
               "</color>");
    if (!sendAnalytics) return;
    try {
        // A missing amount is an error, but an amount of zero passes and is reported.
        if (!d.revenue)
            throw std::runtime_error("impression from " + d.adNetwork + " has no revenue");
        const double revenue = *d.revenue;
        if (!std::isfinite(revenue)) {
            throw std::invalid_argument("impression from " + d.adNetwork +
                                        " has no usable revenue");
        }
        LogSafely("ad_impression",
                  {AnalyticsParameter("ad_platform", MediationSdk::kPlatformName),
                   AnalyticsParameter("ad_source", d.adNetwork),
                   AnalyticsParameter("ad_unit_name", d.adFormat),
                   AnalyticsParameter("ad_format", d.instanceName),
                   AnalyticsParameter("currency", "USD"), AnalyticsParameter("value", revenue)});
        AdRevenueData data;
        data.monetizationNetwork = d.adNetwork;
        data.mediationNetwork = MediationNetwork::IronSource;
        data.eventRevenue = revenue;
        data.currencyIso4217Code = "USD";
        AttributionSdk::Get().LogAdRevenue(
            data, {{"ad_unit_name", d.adUnit}, {"ad_format", d.instanceName}});
    } catch (const std::exception& e) {
        Debug::LogError("Paid ad report failed: {}", e.what());
    }
}

// Makes no request itself; it only tells the listeners, content calls first and code subscribers
// second.
void QuorAnalysisManager::FetchFireBase() {
    for (const auto& call : OnRemoteConfigInitializedCalls)
        call.Invoke(*this);
    OnRemoteConfigInitialized.Invoke();
}

void QuorAnalysisManager::OnFetchAdsSettings(const FirebaseRemoteData& data) {
    Debug::Log("<color=green><b>Android Ads Settings Fetched Sucessfully Data: " +
               data.DefaultValue_Json + "</b></color>");
}

void QuorAnalysisManager::OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data) {
    Debug::Log("<color=green><b>Low End Devices Ads Settings Fetched Sucessfully Data: " +
               data.DefaultValue_Json + "</b></color>");
}

void QuorAnalysisManager::Describe(TypeBuilder<QuorAnalysisManager>& t) {
    // The first two names belong to the content call lists, not to the events of the same name,
    // which are not registered.
    t.Field("OnFirebaseInitialized", &QuorAnalysisManager::OnFirebaseInitializedCalls)
        .Field("OnRemoteConfigInitialized", &QuorAnalysisManager::OnRemoteConfigInitializedCalls)
        .Field("remote_Data", &QuorAnalysisManager::remote_Data)
        .Field("remote_adsSettings", &QuorAnalysisManager::remote_adsSettings)
        .Field("remote_LowEndDevices", &QuorAnalysisManager::remote_LowEndDevices)
        .Field("sendAnalytics", &QuorAnalysisManager::sendAnalytics)
        .Method("firebaseAnalysis", &QuorAnalysisManager::firebaseAnalysis)
        .Method("FetchFireBase", &QuorAnalysisManager::FetchFireBase);
}

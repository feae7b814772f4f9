#pragma once
// Starts the analytics SDK for the advertising side and reports: one event each time an ad is
// about to show (by kind), one "ad_impression" with revenue per paid impression of the
// mediation SDK and of the direct network, and the same revenue to the attribution SDK.
// Nothing is sent before the SDK has started (`sendAnalytics`); the start-up retries every
// 10 seconds until it does. Reporting faults are caught and logged, never thrown at the ad code.
//
// Direct-network revenue below one cent is kept per ad kind under "tROAS" + kind and added to
// the next impression of the same kind, so small impressions are never lost.
//
// One manager per run: the first survives scene loads, a later copy destroys its own object.
// Main thread only: the start-up awaits the dependency check in a routine.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/PersistentCall.h"
#include "game/ads/AdKinds.h"
#include "game/analytics/FirebaseRemoteData.h"

class ResponseInfo;
struct AdValue;
struct ImpressionData;

class QuorAnalysisManager : public Component {
public:
    // Prefix of the stored direct-network remainder, followed by the ad kind name.
    static constexpr const char* kRemainderKeyPrefix = "tROAS";

    static inline Ref<QuorAnalysisManager> Instance;
    static inline std::string RemoveAdsPriceString = "GET";
    static inline std::string PremiumPriceString = "GET";

    // Editor data.
    std::vector<PersistentCall> OnFirebaseInitializedCalls;  // content: "OnFirebaseInitialized"
    std::vector<PersistentCall>
        OnRemoteConfigInitializedCalls;  // content: "OnRemoteConfigInitialized"
    std::vector<FirebaseRemoteData> remote_Data;
    FirebaseRemoteData remote_adsSettings;
    FirebaseRemoteData remote_LowEndDevices;

    // Run-time state.
    bool sendAnalytics = false;
    Event<> OnFirebaseInitialized;      // after the content calls
    Event<> OnRemoteConfigInitialized;  // after the content calls

    // The manager; logs an error when there is none.
    static QuorAnalysisManager* instance();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Tells the analytics SDK what the player answered to the privacy question; run at start
    // and again once the answer is in.
    void ApplyConsent();
    // Just before an ad shows.
    void AdAnalysis(AdKinds::AdType adType);
    // When a banner has loaded; IDLE_NATIVE sends nothing.
    void AdAnalysis(AdKinds::BannerAdTypes adType);
    // An event with that name and no parameters, if sendAnalytics.
    void AdAnalysis(const std::string& name);

    // A paid event of the direct network; adString is "INTERSTITIAL_ADMOB", "REWARD_ADMOB" or
    // "OPEN_AD". Null info or value: only logs.
    void PaidAdAnalytics(const std::string& adString, const ResponseInfo* info,
                         const AdValue* adValue);
    void PaidAdAnalytics(const std::string& adString, const ResponseInfo& info,
                         const AdValue& adValue) {
        PaidAdAnalytics(adString, &info, &adValue);
    }
    // The mediation SDK's impression data; null is reported as a null reference.
    void PaidAdAnalytics(const ImpressionData* impressionData);
    void PaidAdAnalytics(const ImpressionData& impressionData) { PaidAdAnalytics(&impressionData); }

    void FetchFireBase();
    void OnFetchAdsSettings(const FirebaseRemoteData& data);
    void OnFetchLowEndDevicesSettings(const FirebaseRemoteData& data);

    // The start-up, also scheduled by name 10 seconds after a failed check.
    void firebaseAnalysis();

    // Event names of the ad kinds; empty for a banner kind that sends nothing.
    static const char* AdEventName(AdKinds::AdType adType);
    static const char* AdEventName(AdKinds::BannerAdTypes adType);

    static void Describe(TypeBuilder<QuorAnalysisManager>& t);

private:
    Routine InitializeFirebase();
    void RaiseInitialized();

    bool isInstance_ = false;
    bool starting_ = false;  // a start-up routine is waiting for the SDK
};

#pragma once
// The analytics SDK as the game calls it. Game code binds to AnalyticsSdk::Get(); until a real
// binding is installed that is the simulated SDK, which records every event (see
// SimulatedAnalyticsSdk.h). Every call is safe from any thread, as the vendor's is.
//
//   CheckAndFixDependenciesAsync ... start-up check, answered later on a worker thread
//   DefaultInstance ................ the SDK's default app, null until the dependencies are in
//   SetConsent / SetAnalyticsCollectionEnabled
//   LogEvent ....................... a name and zero or more parameters

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/DependencyCheck.h"

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

std::string_view ConsentTypeName(ConsentType type);        // "ad_storage", ...
std::string_view ConsentStatusName(ConsentStatus status);  // "granted", "denied"

// The SDK's app object; its presence means the SDK may be used.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class SimulatedAnalyticsSdk;

class AnalyticsSdk {
public:
    // The SDK's predefined login event.
    static constexpr std::string_view kEventLogin = "login";

    virtual ~AnalyticsSdk() = default;

    // The installed SDK, else the simulated one.
    static AnalyticsSdk& Get();
    // Not owned; must outlive its use. Null puts the simulated SDK back.
    static void Install(AnalyticsSdk* sdk);
    static SimulatedAnalyticsSdk& Simulated();

    virtual std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() = 0;
    // Null until a dependency check answered Available.
    virtual const AnalyticsApp* DefaultInstance() const = 0;

    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    // May throw std::runtime_error, as the vendor's does for a broken binding; callers catch.
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    void LogEvent(std::string_view name, std::string parameter, std::string value) {
        LogEvent(name, {AnalyticsParameter(std::move(parameter), std::move(value))});
    }
};

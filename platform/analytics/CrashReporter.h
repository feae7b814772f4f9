#pragma once
// The crash reporter as the game calls it: collection is switched on at start-up. Game code
// binds to CrashReporter::Get(); until a real binding is installed that is the simulated one,
// which only remembers the switch. Safe from any thread.

class SimulatedCrashReporter;

class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    static CrashReporter& Get();
    // Not owned; null puts the simulated reporter back.
    static void Install(CrashReporter* reporter);
    static SimulatedCrashReporter& Simulated();

    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    virtual bool IsCrashlyticsCollectionEnabled() const = 0;
};

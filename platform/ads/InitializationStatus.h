#pragma once
// The direct ad network's answer to initialisation: the state of every mediation adapter.

#include <map>
#include <string>

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
    int Latency = 0;
};

class InitializationStatus {
public:
    std::map<std::string, AdapterStatus> adapters;

    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters; }
    static const char* StateName(AdapterState state) {
        return state == AdapterState::Ready ? "Ready" : "NotReady";
    }
};

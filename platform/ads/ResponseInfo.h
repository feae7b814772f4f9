#pragma once
// The direct ad network's description of the response that filled an ad.

#include <string>
#include <vector>

#include "platform/ads/AdapterResponseInfo.h"

class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, AdapterResponseInfo loaded)
        : responseId_(std::move(responseId)), loaded_(std::move(loaded)) {}

    const std::string& GetResponseId() const { return responseId_; }
    // Class name of the adapter that served the ad (empty when the network served it itself).
    const std::string& GetMediationAdapterClassName() const { return loaded_.AdapterClassName; }
    const AdapterResponseInfo& GetLoadedAdapterResponseInfo() const { return loaded_; }

    std::string ToString() const;

private:
    std::string responseId_;
    AdapterResponseInfo loaded_;
};

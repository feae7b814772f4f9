#pragma once
// What one mediation adapter of the direct ad network did for a request.

#include <cstdint>
#include <string>

struct AdapterResponseInfo {
    std::string AdapterClassName;
    std::string AdSourceId;
    std::string AdSourceName;
    std::string AdSourceInstanceId;
    std::string AdSourceInstanceName;
    int64_t LatencyMillis = 0;
};

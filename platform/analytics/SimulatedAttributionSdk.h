#pragma once
// The attribution SDK stand-in: keeps every report in memory (the newest kMaxRecords) and, when
// a record folder is set, appends it to <folder>/attribution.jsonl (see AttributionRecord.h).
// A revenue that is not a finite number is refused with a warning, as the vendor drops it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/analytics/AttributionRecord.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/JsonLinesFile.h"

class SimulatedAttributionSdk : public AttributionSdk {
public:
    static constexpr size_t kMaxRecords = 8192;
    static constexpr const char* kFileName = "attribution.jsonl";

    void LogAdRevenue(const AdRevenueData& revenue, const Pairs& additionalParameters) override;
    void SendEvent(std::string_view eventName, const Pairs& eventValues) override;

    std::vector<AttributionRecord> Records() const;
    std::vector<AttributionRecord> Revenues() const;
    std::vector<AttributionRecord> EventsNamed(std::string_view name) const;
    void ClearRecords();

    void SetRecordFolder(const std::filesystem::path& folder);  // empty: memory only
    std::filesystem::path recordFile() const;
    void SetClock(std::function<double()> clock);

    // Records cleared and the file closed; the clock stays.
    void ResetSimulation();

private:
    void Add(AttributionRecord record);

    mutable std::mutex mutex_;
    std::vector<AttributionRecord> records_;
    std::function<double()> clock_;
    JsonLinesFile file_;
};

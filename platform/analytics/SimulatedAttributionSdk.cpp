/*
 * Both reporting calls build an AttributionRecord and hand it to Add, which stamps the time,
 * appends the record to the file and then stores it in memory. One mutex guards the records, the
 * clock and the file, so reports and queries may come from different threads. The queries return
 * copies made under that lock, which later reports do not change.
 */
#include "platform/analytics/SimulatedAttributionSdk.h"

#include <cmath>

#include "engine/core/Debug.h"

void SimulatedAttributionSdk::LogAdRevenue(const AdRevenueData& revenue,
                                           const Pairs& additionalParameters) {
    // NaN and both infinities fail this test; zero and negative amounts pass. Returning before Add
    // keeps a refused revenue out of both memory and the file.
    if (!std::isfinite(revenue.eventRevenue)) {
        Debug::LogWarning("Attribution: ad revenue from {} dropped: not a number",
                          revenue.monetizationNetwork);
        return;
    }
    AttributionRecord r;
    r.kind = AttributionRecord::Kind::AdRevenue;
    r.revenue = revenue;
    r.values = additionalParameters;
    Add(std::move(r));
}

void SimulatedAttributionSdk::SendEvent(std::string_view eventName, const Pairs& eventValues) {
    AttributionRecord r;
    r.kind = AttributionRecord::Kind::InAppEvent;
    r.eventName = std::string(eventName);
    r.values = eventValues;
    Add(std::move(r));
}

void SimulatedAttributionSdk::Add(AttributionRecord record) {
    std::lock_guard lock(mutex_);
    // The clock runs with mutex_ held, so it must not call back into this object.
    record.time = clock_ ? clock_() : 0.0;
    file_.Append(record.ToJson());
    // At 8192 records the oldest 4096 go in one erase, and the new one makes 4097. Dropping half
    // at once spares shifting the whole vector on every later report. The file is not trimmed.
    if (records_.size() >= kMaxRecords) {
        records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    }
    records_.push_back(std::move(record));
}

std::vector<AttributionRecord> SimulatedAttributionSdk::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<AttributionRecord> SimulatedAttributionSdk::Revenues() const {
    std::lock_guard lock(mutex_);
    std::vector<AttributionRecord> out;
    for (const auto& r : records_) {
        if (r.kind == AttributionRecord::Kind::AdRevenue) out.push_back(r);
    }
    return out;
}

std::vector<AttributionRecord> SimulatedAttributionSdk::EventsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<AttributionRecord> out;
    for (const auto& r : records_) {
        if (r.kind == AttributionRecord::Kind::InAppEvent && r.eventName == name) out.push_back(r);
    }
    return out;
}

// Empties memory only: an open record file stays open and keeps its lines.
void SimulatedAttributionSdk::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void SimulatedAttributionSdk::SetRecordFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    if (folder.empty()) {
        file_.Close();
    } else {
        file_.Open(folder / kFileName);
    }
}

std::filesystem::path SimulatedAttributionSdk::recordFile() const {
    std::lock_guard lock(mutex_);
    return file_.path();
}

void SimulatedAttributionSdk::SetClock(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void SimulatedAttributionSdk::ResetSimulation() {
    std::lock_guard lock(mutex_);
    records_.clear();
    file_.Close();
}

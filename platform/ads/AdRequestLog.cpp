/*
 * Keeps request counts, the last value per key and an ordered metadata list in file-wide
 * containers, so all callers share one log until Clear empties it.
 */
#include "platform/ads/AdRequestLog.h"

namespace {
// std::less<> lets find take a string_view without building a string first.
std::map<std::string, int, std::less<>> g_counts;
std::map<std::string, std::string, std::less<>> g_values;
std::vector<std::pair<std::string, std::string>> g_meta;
}  // namespace

void AdRequestLog::Count(std::string_view request) {
    auto it = g_counts.find(request);
    if (it == g_counts.end()) {
        g_counts.emplace(std::string(request), 1);
    } else {
        ++it->second;
    }
}

int AdRequestLog::Get(std::string_view request) {
    auto it = g_counts.find(request);
    // Asking for an unseen request gives 0 and adds no entry, so Counts lists only what was
    // counted.
    return it == g_counts.end() ? 0 : it->second;
}

void AdRequestLog::SetValue(std::string_view key, std::string_view value) {
    g_values[std::string(key)] = std::string(value);
}

std::string AdRequestLog::Value(std::string_view key) {
    auto it = g_values.find(key);
    return it == g_values.end() ? std::string() : it->second;
}

const std::vector<std::pair<std::string, std::string>>& AdRequestLog::MetaData() {
    return g_meta;
}

// Setting one key to "a" and then "b" leaves two pairs in the list but only "b" under the prefixed
// key.
void AdRequestLog::AddMetaData(std::string_view key, std::string_view value) {
    g_meta.emplace_back(std::string(key), std::string(value));
    SetValue("mediation.metadata." + std::string(key), value);
}

const std::map<std::string, int, std::less<>>& AdRequestLog::Counts() {
    return g_counts;
}

void AdRequestLog::Clear() {
    g_counts.clear();
    g_values.clear();
    g_meta.clear();
}

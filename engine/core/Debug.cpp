/*
 * Keeps one process-wide record of log lines and, while echo is on, prints them to stderr. The Log
 * calls all end in Write, which filters by level, trims the record, appends the line and then
 * echoes it.
 */
#include "engine/core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace {
struct LogState {
    bool enabled = true;
    bool echo = true;
    std::vector<std::string> recorded;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& DebugState() {
    static LogState s;
    return s;
}

spdlog::logger& Logger() {
    auto& s = DebugState();
    if (!s.logger) {
        s.logger = spdlog::stderr_color_st("chitin");
        s.logger->set_pattern("[%l] %v");
    }
    return *s.logger;
}

constexpr size_t kMaxRecorded = 4096;
}  // namespace

void Debug::SetLogEnabled(bool enabled) {
    DebugState().enabled = enabled;
}
bool Debug::IsLogEnabled() {
    return DebugState().enabled;
}
const std::vector<std::string>& Debug::Recorded() {
    return DebugState().recorded;
}
void Debug::ClearRecorded() {
    DebugState().recorded.clear();
}
void Debug::SetEcho(bool echo) {
    DebugState().echo = echo;
}

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = DebugState();
    // The switch silences chatter only: a warning or an error (a failed save) always matters.
    if (!s.enabled && level == LogLevel::Info) return;
    // Drops half at once: at 4096 lines the oldest 2048 go and this write makes 2049, so the
    // costly shift comes once in 2048 writes.
    if (s.recorded.size() >= kMaxRecorded) {
        s.recorded.erase(s.recorded.begin(), s.recorded.begin() + kMaxRecorded / 2);
    }
    s.recorded.emplace_back(message);
    if (!s.echo) return;
    switch (level) {
        case LogLevel::Info:
            // The message goes in as an argument, not as the format, so braces inside it print as
            // they are.
            Logger().info("{}", message);
            break;
        case LogLevel::Warning:
            Logger().warn("{}", message);
            break;
        case LogLevel::Error:
            Logger().error("{}", message);
            break;
    }
}

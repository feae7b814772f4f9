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

LogState& State() {
    static LogState s;
    return s;
}

spdlog::logger& Logger() {
    auto& s = State();
    if (!s.logger) {
        s.logger = spdlog::stderr_color_st("chitin");
        s.logger->set_pattern("[%l] %v");
    }
    return *s.logger;
}

constexpr size_t kMaxRecorded = 4096;
}  // namespace

void Debug::SetLogEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Debug::IsLogEnabled() {
    return State().enabled;
}
const std::vector<std::string>& Debug::Recorded() {
    return State().recorded;
}
void Debug::ClearRecorded() {
    State().recorded.clear();
}
void Debug::SetEcho(bool echo) {
    State().echo = echo;
}

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (!s.enabled) return;
    if (s.recorded.size() >= kMaxRecorded) {
        s.recorded.erase(s.recorded.begin(), s.recorded.begin() + kMaxRecorded / 2);
    }
    s.recorded.emplace_back(message);
    if (!s.echo) return;
    switch (level) {
        case LogLevel::Info:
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

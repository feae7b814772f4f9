#pragma once
// The engine's log. Every line goes through here so one switch can silence the whole program
// and tests can read back what was written.

#include <spdlog/fmt/fmt.h>

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A>
    static void Log(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void LogWarning(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void LogError(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }

    // Off silences ordinary lines (nothing printed, nothing recorded); warnings and errors
    // always get through.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    // Lines written since the last ClearRecorded(), kept for the scenario runner and tests.
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
    // Keeps lines from reaching the terminal (the recording goes on); for quiet tools and tests.
    static void SetEcho(bool echo);

    static void Write(LogLevel level, std::string_view message);
};

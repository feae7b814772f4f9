#pragma once
// Wall-clock time as the ad code reads it (gaps between ads, the age of a loaded app-open ad).
// It follows the engine's frame clock, so headless runs repeat exactly, plus whatever time the
// simulated device spent away from the game (AdvanceClock), so an app left in the background
// for hours costs no frames. Microsecond ticks keep "exactly ten seconds later" exact.

#include <cstdint>
#include <string>

struct DateTime {
    int64_t ticks = 0;  // microseconds since 2024-01-01T00:00:00Z

    static DateTime UtcNow();
    static DateTime Now() { return UtcNow(); }
    static constexpr DateTime MinValue() { return DateTime{INT64_MIN / 2}; }

    DateTime AddSeconds(double seconds) const;
    double SecondsSince(DateTime earlier) const { return double(ticks - earlier.ticks) / 1e6; }

    auto operator<=>(const DateTime&) const = default;

    // Time that passed outside the frame clock (the app sat in the background).
    static void AdvanceClock(double seconds);
    static void ResetClock();

    std::string ToString() const;  // "2024-01-01T00:00:12.500Z"
};

/*
 * Derives the time from the engine clock plus a skew that AdvanceClock accumulates, both in whole
 * microseconds, and formats it as a UTC date without the system calendar.
 */
#include "platform/ads/DateTime.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/time/Time.h"

namespace {
int64_t g_skew = 0;
}

DateTime DateTime::UtcNow() {
    return DateTime{std::llround(double(Time::realtimeSinceStartup) * 1e6) + g_skew};
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime{ticks + std::llround(seconds * 1e6)};
}

void DateTime::AdvanceClock(double seconds) {
    // Negative, NaN and infinite amounts are dropped, so the skew only grows until ResetClock.
    if (seconds > 0 && std::isfinite(seconds)) g_skew += std::llround(seconds * 1e6);
}

void DateTime::ResetClock() {
    g_skew = 0;
}

std::string DateTime::ToString() const {
    if (ticks < 0) return "0001-01-01T00:00:00Z";
    int64_t s = ticks / 1000000;
    int64_t micros = ticks % 1000000;
    int64_t days = s / 86400, rem = s % 86400;
    // Day count from 2024-01-01 to a civil date (proleptic Gregorian).
    int64_t z = days + 19723 + 719468;  // 19723 days from 1970-01-01 to 2024-01-01
    // Years are counted from March within 400-year eras of 146097 days, which puts the leap day
    // last. For day 0, z is 739191, era 5, yoe 23, doy 306 and mp 10, giving January 1; the step
    // for m <= 2 then turns 2023 into 2024.
    int64_t era = z / 146097, doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", y, m, d, rem / 3600,
                       rem / 60 % 60, rem % 60, micros / 1000);
}

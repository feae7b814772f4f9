/*
 * Converts dependency statuses to and from their text names. The table is indexed by enum value,
 * so a new status needs its name at the same position; UnavailableMissing, for example, is 3 in
 * both.
 */
#include "platform/analytics/DependencyStatus.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 8> kDependencyNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    auto i = static_cast<size_t>(status);
    return i < kDependencyNames.size() ? kDependencyNames[i] : "Unknown";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (size_t i = 0; i < kDependencyNames.size(); ++i) {
        // The match is exact, including case.
        if (kDependencyNames[i] == name) {
            out = static_cast<DependencyStatus>(i);
            return true;
        }
    }
    return false;
}

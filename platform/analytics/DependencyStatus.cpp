#include "platform/analytics/DependencyStatus.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 8> kNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    auto i = static_cast<size_t>(status);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<DependencyStatus>(i);
            return true;
        }
    }
    return false;
}

#pragma once
// What the analytics SDK's start-up dependency check found on the device.

#include <string_view>

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...; "Unknown" outside the list.
std::string_view DependencyStatusName(DependencyStatus status);
// False (and `out` untouched) for a name not in the list.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

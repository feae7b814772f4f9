#pragma once
// Makes the consent SDK behave as if the device were in a given region (test devices only).

#include <string>
#include <vector>

#include "engine/scene/Registry.h"

enum class DebugGeography { Disabled, EEA, NotEEA, RegulatedUSState, Other };

struct ConsentDebugSettings {
    ::DebugGeography geography = ::DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

CHITIN_ENUM(DebugGeography, "Disabled", "EEA", "NotEEA", "RegulatedUSState", "Other");

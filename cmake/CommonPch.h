// Precompiled for every target: the heavy headers nearly every file pulls in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <spdlog/fmt/fmt.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

// The engine's own core headers: stable, and included by nearly every component.
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/scene/Registry.h"

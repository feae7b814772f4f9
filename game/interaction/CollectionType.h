#pragma once

#include <cstdint>

#include "engine/scene/Registry.h"

// Where a collectable stands: along the track or in the open world, or in the end-point row.
enum class CollectionType : int32_t {
    onGround = 0,
    onEndPoint = 1,
};
CHITIN_ENUM(CollectionType, "onGround", "onEndPoint");

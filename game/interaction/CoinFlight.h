#pragma once
// One coin image flying from a world point to the counter, with or without the coin itself:
// the fight's hits and the skulls share it. Skipped without a coins manager.

#include "engine/math/Vector3.h"

namespace InteractSyetem {

class CoinFlight {
public:
    // The image flies from worldPoint's canvas point; when pay is set one coin is added too.
    static void FromWorld(const Vector3& worldPoint, bool pay);
};

}  // namespace InteractSyetem

/*
 * Turns a world point into a canvas point with the coins manager's own camera and canvas, then
 * starts the coin from there.
 */
#include "game/interaction/CoinFlight.h"

#include "game/economy/CoinsManager.h"

namespace InteractSyetem {

void CoinFlight::FromWorld(const Vector3& worldPoint, bool pay) {
    CoinsManager* coins = CoinsManager::Instance.get();
    if (!coins) return;
    Vector3 from = CoinsManager::WordPointToCanvasPoint(coins->mainCam.get(),
                                                        coins->canvasRect.get(), worldPoint);
    coins->AddCoins(from, 1);
    if (pay) coins->AddCoins(1);
}

}  // namespace InteractSyetem

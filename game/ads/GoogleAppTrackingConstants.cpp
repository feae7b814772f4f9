/*
 * Reads and writes one integer preference; a missing key or a value other than 1 counts as not
 * shown.
 */
#include "game/ads/GoogleAppTrackingConstants.h"

#include "engine/prefs/PlayerPrefs.h"

void GoogleAppTrackingConstants::setAppTracking() {
    PlayerPrefs::SetInt(KEY, 1);
}

bool GoogleAppTrackingConstants::hasShownAppTracking() {
    return PlayerPrefs::GetInt(KEY, 0) == 1;
}

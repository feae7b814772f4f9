#pragma once
// The stored flag that the consent prompt was shown.

class GoogleAppTrackingConstants {
public:
    static constexpr const char* KEY = "GoogleAppTracking";
    static void setAppTracking();  // stores 1
    static bool hasShownAppTracking();
};

#pragma once
// One consent information request.

#include "platform/consent/ConsentDebugSettings.h"

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

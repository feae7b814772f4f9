#pragma once
// The in-app review hook on the ad controller's object.

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class InappReviewManager : public Component {
public:
    void showRateMenu();
    // Waits a moment of real time so the rate dialog has closed, then asks the store for its
    // review sheet through the platform hook (the store decides whether it shows).
    Routine requireRate();

    static void Describe(TypeBuilder<InappReviewManager>& t);
};

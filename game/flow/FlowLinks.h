#pragma once
// What the level flow needs from features built after it: the main interface's panels and the
// open-world scenario. Each link is empty until its owner fills
// it in when it is created; an empty link is the "not present" case and the step is skipped.

#include <functional>

class GameObject;

struct FlowLinks {
    // The interface objects the reload hides and shows; any may be null.
    struct UiPanels {
        bool isLizardScene = false;
        GameObject* OpenWorldSplashScreen = nullptr;
        GameObject* MainCanvus = nullptr;
        GameObject* newInsectPanel = nullptr;
        GameObject* popUpForLizardScene = nullptr;
    };
    static inline std::function<UiPanels()> uiPanels;

    static void Clear() {
        uiPanels = {};
    }
};

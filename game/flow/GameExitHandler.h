#pragma once
// The device's back key asks before quitting: the game pauses behind an exit panel.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
template <class T>
class TypeBuilder;

class GameExitHandler : public Component {
public:
    Ref<GameObject> exitPanel;
    Ref<GameObject> mainCanvas;

    void Update() override;
    // 1 quits; anything else resumes.
    void onUserClickYesNo(int choice);
    // The panel's two buttons (content calls take no arguments).
    void onUserClickYes() { onUserClickYesNo(1); }
    void onUserClickNo() { onUserClickYesNo(0); }

    static void Describe(TypeBuilder<GameExitHandler>& t);
};

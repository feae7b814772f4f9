#pragma once
// The player runner's input component: every frame it hands the steering to the runner's
// RacePlayerControler, unless it is switched off or every racer is being sent to the middle.

#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class ThirdPersonUserControl : public Component {
public:
    static inline bool MoveToCenter = false;

    bool IsControlerActive = true;

    void Update() override;

    static void Describe(TypeBuilder<ThirdPersonUserControl>& t);
};

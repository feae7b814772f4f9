#pragma once
// The end of the hold-to-move lesson: switches both lesson triggers off (which ends the
// CageTutorial on one of them) and hides the lesson panel. The insect keeps the speed it had.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Collider;
class GameObject;
template <class T>
class TypeBuilder;

class CloseCageTutorial : public Component {
public:
    Ref<GameObject> openCageTrigger;
    Ref<GameObject> closeCageTrigger;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<CloseCageTutorial>& t);
};

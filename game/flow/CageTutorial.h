#pragma once
// The hold-to-move lesson: at the cage the insect stops, and from then on it runs at
// kHoldSpeed only while a finger is on the screen. A circle on the lesson panel follows
// cageTarget. Nothing ends the lesson here: the layout puts this component on one of the
// objects CloseCageTutorial switches off.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Collider;
class GameObject;
class Transform;
class UIManager;
template <class T>
class TypeBuilder;
namespace CharacterController3 {
class CharacterController;
}

class CageTutorial : public Component {
public:
    static constexpr float kHoldSpeed = 5.f;

    Ref<Transform> cageTarget;  // the point the circle follows
    Ref<GameObject> obj;        // shown with the lesson
    bool iscage = false;        // the lesson runs

    // The interface's lesson panel and circle for the level shown: level 2 the booster
    // lesson, level 1 the hurdle lesson, any other the cage lesson.
    static GameObject* LessonPanel(const UIManager& ui);
    static GameObject* LessonCircle(const UIManager& ui);

    void OnTriggerEnter(Collider& other) override;
    void Update() override;

    static void Describe(TypeBuilder<CageTutorial>& t);

private:
    void SetSpeeds(float value);

    Ref<CharacterController3::CharacterController> insect_;
};

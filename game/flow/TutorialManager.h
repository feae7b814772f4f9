#pragma once
// The paused lessons of the first levels. A tutorial trigger on the track pauses the insect
// (OnTutorial(true)), darkens the screen, points at the spot, types a message and shows a
// resume button; the button ends the pause, asks for Gameplay and moves the stored sequence
// on. The message depends only on the sequence index: ids 0, 1, 2 show messages 0, 1, 2, id 3
// is taken at the next scene start by the upgrade lesson on the home screen (message 3), after
// which the home screen's upgrade panels show for good.
//
// Lessons run only while the interface's level number is at most 2 and a message exists for
// the sequence index; a trigger anywhere else neither pauses the insect nor shows anything.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/flow/Tutorial.h"

class GameObject;
class RectTransform;
class Text;
class Transform;
template <class T>
class TypeBuilder;
namespace CharacterController3 {
class CharacterController;
}

class TutorialManager : public Component {
public:
    static constexpr const char* kIdKey = "Id";
    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr int kUpgradeLessonId = 3;  // the id the home-screen lesson takes over
    static constexpr int kLastLessonLevel = 2;
    static constexpr float kTextBoxDelay = 0.8f;
    static constexpr float kTypeDelay = 1.f;
    static constexpr float kTypeDuration = 3.f;
    static constexpr float kButtonShrinkTime = 0.5f;
    static constexpr const char* kTextBoxTimerName = "TutorialTextBox";

    // Editor fields.
    Ref<GameObject> tapToPlay;
    Ref<GameObject> textBox;
    Ref<Text> messageText;
    std::vector<std::string> messages;  // by sequence index; rich-text tags allowed
    Ref<GameObject> wholePanle;         // the dimming panel
    Ref<GameObject> button;             // resume
    Ref<Transform> tutorialPviot;       // the pointer
    Ref<RectTransform> canvasRect;
    Ref<Transform> characterUpgradePos;
    Ref<GameObject> speedUpgradePanle;
    Ref<GameObject> characterUpgradePanle;

    // Run-time state.
    int idOfCurrentTutorial = 0;
    Tutorial TutorialState = Tutorial::None;
    int tempCount = 0;     // message index
    bool canPlay = false;  // a lesson is showing and may be dismissed

    // True pauses the insect for a lesson, false lets it go. Cleared when destroyed.
    Event<bool> OnTutorial;

    // "Id" and "Tutorial" in the store.
    static int Id();
    static void SetId(int value);
    static bool TutorialDone();
    static void SetTutorialDone(bool value);

    // The interface's level number; 0 when the scene has no interface.
    static int InterfaceLevelNo();
    // The lessons PlayTutorial knows; other values show nothing.
    static bool IsLesson(Tutorial tutorial);
    // Ids past the one the home-screen lesson takes over skip a message.
    static int MessageIndex(int id);
    // Whether PlayTutorial would show a lesson for tutorial now: a lesson, at a level that has
    // them, with a message for the current sequence index.
    bool LessonRuns(Tutorial tutorial) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A trigger's lesson: pause, lesson, pointer over insectPos.
    void InvokTutorial(bool fire, Tutorial tutorial, Vector3 insectPos);
    void PlayTutorial(Tutorial tutorial, bool active);
    void Activate(bool active);
    // The resume button; does nothing unless a lesson is showing.
    void Restart();
    // Places the pointer over a world point.
    void SetScreenPos(Vector3 point);

    // The same resume as Restart, staged as a routine. Nothing in the game starts it.
    Routine DelayInReturnOnGamePlay();

    static void Describe(TypeBuilder<TutorialManager>& t);

    // Pauses the insect during lessons; linking the same insect again changes nothing.
    void Follow(CharacterController3::CharacterController& insect);

private:
    CharacterController3::CharacterController* Insect() const;
    void SetInsectIdle(bool idle, bool walk);
    bool HasMessage() const;
    void ShowButton();
    void ShrinkButton();
    void ResumePlay();
    void StopLessonTimers();
    void LinkInsect();

    Tween typing_;
    Vector3 buttonScale_{1.f, 1.f, 1.f};  // as authored: each lesson's button grows back to it
};

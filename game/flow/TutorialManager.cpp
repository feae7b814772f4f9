/*
 * Runs the lessons from pause to dismissal. InvokTutorial raises the pause event, PlayTutorial
 * decides whether the lesson may show, and Activate opens the panel and types the message, after
 * which ShowButton offers the way out. Restart closes the lesson, and ResumePlay restarts the game
 * and stores the next lesson number. idOfCurrentTutorial picks the message, while the Tutorial
 * value picks the kind of lesson, so the two must advance together.
 */
#include "game/flow/TutorialManager.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/economy/ExtendedPrefs.h"
#include "game/flow/GameController.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"
#include "game/utils/FunctionTimer.h"

namespace {
void SetTutorialObjectActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

int TutorialManager::Id() {
    return PlayerPrefs::GetInt(kIdKey, 0);
}
void TutorialManager::SetId(int value) {
    PlayerPrefs::SetInt(kIdKey, value);
}
bool TutorialManager::TutorialDone() {
    return ExtendedPrefs::GetBool(kTutorialKey);
}
void TutorialManager::SetTutorialDone(bool value) {
    ExtendedPrefs::SetBool(kTutorialKey, value);
}

// Without an interface this gives 0, which matches neither of the special levels in Start.
int TutorialManager::InterfaceLevelNo() {
    if (UIManager* ui = UIManager::instance.get()) return ui->levelNo;
    return 0;
}

bool TutorialManager::IsLesson(Tutorial tutorial) {
    switch (tutorial) {
        case Tutorial::OnSameLevel:
        case Tutorial::OnGreaterLevel:
        case Tutorial::OnFruitEat:
        case Tutorial::OnUpgradeCharacter:
            return true;
        // OnUpgradeSpeed and None land here: PlayTutorial records them as the state but shows
        // nothing.
        default:
            return false;
    }
}

// Ids 2 and 3 share a message: 0, 1, 2, 3, 4 map to 0, 1, 2, 2, 3. A negative id passes through
// unchanged and is turned down by HasMessage.
int TutorialManager::MessageIndex(int id) {
    return id > 2 ? id - 1 : id;
}

bool TutorialManager::HasMessage() const {
    const int index = MessageIndex(idOfCurrentTutorial);
    return index >= 0 && index < static_cast<int>(messages.size());
}

// Makes the same three checks as PlayTutorial, so InvokTutorial can tell beforehand whether the
// lesson will show. Keep the two in step.
bool TutorialManager::LessonRuns(Tutorial tutorial) const {
    return InterfaceLevelNo() <= kLastLessonLevel && IsLesson(tutorial) && HasMessage();
}

// ---- Lifecycle -------------------------------------------------------------------------------

void TutorialManager::Awake() {
    // Taken before any shrink can change it; ShowButton restores this size.
    if (button) buttonScale_ = button->transform()->localScale();
}

void TutorialManager::Start() {
    // Linked first, because the upgrade lesson started below may raise OnTutorial at once.
    LinkInsect();

    idOfCurrentTutorial = Id();
    const int levelNo = InterfaceLevelNo();
    // Levels 1 and 2 fix the id whatever is stored, so replaying them starts from the same
    // message: id 0 gives message 0, id 4 gives message 3.
    if (levelNo == 2) {
        idOfCurrentTutorial = 4;
    } else if (levelNo == 1) {
        idOfCurrentTutorial = 0;
    } else if (Id() == kUpgradeLessonId) {
        // Set before the flag is read back below, so both upgrade panels appear in this same
        // start.
        SetTutorialDone(true);
        idOfCurrentTutorial += 1;
        SetTutorialObjectActive(tapToPlay, false);
        // Here the raised id doubles as the Tutorial value, so the enum's numbering decides which
        // lesson plays.
        TutorialState = static_cast<Tutorial>(idOfCurrentTutorial);
        PlayTutorial(TutorialState, true);
    }

    const bool done = TutorialDone();
    SetTutorialObjectActive(speedUpgradePanle, done);
    SetTutorialObjectActive(characterUpgradePanle, done);
}

void TutorialManager::OnDestroy() {
    OnTutorial.Clear();
    StopLessonTimers();
}

void TutorialManager::LinkInsect() {
    // The insect may have woken before the scene's references were set and found no tutorial.
    if (CharacterController3::CharacterController* insect = Insect()) Follow(*insect);
}

void TutorialManager::Follow(CharacterController3::CharacterController& insect) {
    // Whoever links first, the insect pauses once per lesson.
    OnTutorial.Unbind(&insect, &CharacterController3::CharacterController::GamepauseOnTutorial);
    OnTutorial.Bind(&insect, &CharacterController3::CharacterController::GamepauseOnTutorial);
}

CharacterController3::CharacterController* TutorialManager::Insect() const {
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (CharacterController3::CharacterController* c = refs->characterController.get())
            return c;
    }
    // Covers calls made before the reference manager has woken or its field is set. Callers must
    // still expect null.
    return FindObjectOfType<CharacterController3::CharacterController>();
}

void TutorialManager::SetInsectIdle(bool idle, bool walk) {
    CharacterController3::CharacterController* insect = Insect();
    if (!insect || !insect->currentInsectAnimator) return;
    insect->currentInsectAnimator->SetBool("Idle", idle);
    if (walk) insect->currentInsectAnimator->SetTrigger("Walk");
}

// ---- Lessons ---------------------------------------------------------------------------------

void TutorialManager::InvokTutorial(bool fire, Tutorial tutorial, Vector3 insectPos) {
    // Pausing for a lesson that will not show would leave the insect with nothing to dismiss.
    if (!fire || LessonRuns(tutorial)) OnTutorial.Invoke(fire);
    // Raised after the event, so the insect is already told to pause when the panel opens.
    PlayTutorial(tutorial, fire);
    // Comes last and so replaces the place PlayTutorial gives the pivot for OnUpgradeCharacter;
    // that place stays when Start plays the lesson directly.
    SetScreenPos(insectPos);
}

void TutorialManager::PlayTutorial(Tutorial tutorial, bool active) {
    if (InterfaceLevelNo() > kLastLessonLevel) return;
    TutorialState = tutorial;
    if (!IsLesson(tutorial)) return;
    if (!HasMessage()) {
        // An empty speech box teaches nothing: skip the lesson rather than pause for it.
        Debug::LogWarning("TutorialManager: no message {} for lesson {}; lesson skipped",
                          MessageIndex(idOfCurrentTutorial), idOfCurrentTutorial);
        return;
    }
    // Arms Restart, which does nothing until a lesson has been shown.
    canPlay = active;
    if (tutorial == Tutorial::OnUpgradeCharacter) {
        if (tutorialPviot && characterUpgradePos)
            tutorialPviot->SetLocalPosition(characterUpgradePos->localPosition());
        // Start reaches this lesson without going through InvokTutorial, so the pause has to be
        // raised here.
        OnTutorial.Invoke(true);
    }
    Activate(active);
}

void TutorialManager::Activate(bool active) {
    SetInsectIdle(true, false);
    // A typing tween left from the previous lesson would go on writing its old text into the label
    // and then bring up the button too early.
    StopLessonTimers();
    if (button) {
        Tweens::Kill(button->transform());  // a shrink still running from the last lesson
        button->SetActive(false);
    }
    if (messageText) {
        messageText->text.clear();
        messageText->gameObject()->SetActive(active);
    }
    SetTutorialObjectActive(wholePanle, active);

    tempCount = MessageIndex(idOfCurrentTutorial);

    // The timer holds a reference to the box rather than to this component, and checks it when it
    // fires, since the box may be gone by then.
    Ref<GameObject> box = textBox;
    MergeSystem::FunctionTimer::Create(
        [box] {
            if (GameObject* b = box.get()) b->SetActive(true);
        },
        kTextBoxDelay, kTextBoxTimerName);

    std::string message;
    if (tempCount >= 0 && tempCount < static_cast<int>(messages.size())) {
        message = messages[static_cast<size_t>(tempCount)];
    } else {
        Debug::LogWarning("TutorialManager: no message {} for lesson {}; showing none", tempCount,
                          idOfCurrentTutorial);
    }
    Ref<Text> label = messageText;
    const auto letters = static_cast<float>(RichText::VisibleLength(message));
    // The tween runs over a letter count, and rounding down shows whole letters: at 7.8 of 20 the
    // label holds the first 7. The finish writes the full message, so the end result does not hang
    // on rounding. The handle is kept so that StopLessonTimers can end the typing early.
    typing_ = Tweens::Float(0.f, letters, kTypeDuration,
                            [label, message](float shown) {
                                if (Text* t = label.get())
                                    RichText::Prefix(
                                        message, static_cast<size_t>(std::floor(shown)), t->text);
                            })
                  .SetEase(Ease::Linear)
                  .SetDelay(kTypeDelay)
                  .SetLink(this)
                  .OnComplete(this, [this, label, message] {
                      if (Text* t = label.get()) t->text = message;
                      ShowButton();
                  });
}

void TutorialManager::ShowButton() {
    if (!button) return;
    // A shrink still running would pull the scale back down and switch the button off when it
    // completes.
    Tweens::Kill(button->transform());
    button->transform()->SetLocalScale(buttonScale_);  // the last lesson shrank it to nothing
    button->SetActive(true);
}

void TutorialManager::ShrinkButton() {
    if (!button) return;
    Ref<GameObject> b = button;
    Tweens::DOScale(button->transform(), 0.f, kButtonShrinkTime)
        .SetEase(Ease::OutBack)
        .OnComplete([b] {
            if (GameObject* go = b.get()) go->SetActive(false);
        });
}

// The text box delay is held by FunctionTimer under a name, so it is stopped by that name; the
// typing is stopped through its handle.
void TutorialManager::StopLessonTimers() {
    MergeSystem::FunctionTimer::StopeTimer(kTextBoxTimerName);
    typing_.Kill();
}

// Shared end of both ways out of a lesson. Each call moves the id on by one, so it must run once
// per lesson.
void TutorialManager::ResumePlay() {
    OnTutorial.Invoke(false);
    SetInsectIdle(false, true);
    idOfCurrentTutorial += 1;
    GameController::changeGameState.Invoke(GameState::Gameplay);
    // Saved after the state change, so listeners to that change see the new id in the field but
    // still the old one in the stored value.
    SetId(idOfCurrentTutorial);
}

void TutorialManager::Restart() {
    if (!canPlay) return;
    // Cleared first, so a second press while the button shrinks is ignored; otherwise the id would
    // advance twice, say from 1 to 3, and a message would be missed.
    canPlay = false;
    // A text box timer still pending would reopen the box after it is hidden below.
    StopLessonTimers();
    SetTutorialObjectActive(textBox, false);
    if (messageText) messageText->gameObject()->SetActive(false);
    SetTutorialObjectActive(wholePanle, false);
    ResumePlay();
    ShrinkButton();
}

// The same way out after 0.1 seconds of game time, without the canPlay check; the button is
// switched off at once instead of after its shrink.
Routine TutorialManager::DelayInReturnOnGamePlay() {
    co_await WaitForSeconds{0.1f};
    canPlay = false;
    ShrinkButton();
    if (messageText) messageText->gameObject()->SetActive(false);
    SetTutorialObjectActive(wholePanle, false);
    ResumePlay();
    SetTutorialObjectActive(button, false);
}

// Turns a world point into the pivot's place on the canvas. Viewport coordinates run from 0 to 1
// from the lower left corner, while the local position is measured from the centre, hence the
// half-size shift: on a 1080 by 1920 canvas, viewport (0.75, 0.5) gives (810 - 540, 960 - 960) =
// (270, 0). Without a camera, pivot or canvas the pointer stays where it was.
void TutorialManager::SetScreenPos(Vector3 point) {
    Camera* camera = Camera::main();
    if (!camera || !tutorialPviot || !canvasRect) return;
    const Vector3 viewport = camera->WorldToViewportPoint(point);
    const Vector2 size = canvasRect->rect().size();
    tutorialPviot->SetLocalPosition(
        Vector3(viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.f));
    tutorialPviot->SetLocalRotation(Quaternion::identity());
}

// Restart is the one method described by name; the other steps are reached from code.
void TutorialManager::Describe(TypeBuilder<TutorialManager>& t) {
    t.Field("tapToPlay", &TutorialManager::tapToPlay)
        .Field("textBox", &TutorialManager::textBox)
        .Field("messageText", &TutorialManager::messageText)
        .Field("messages", &TutorialManager::messages)
        .Field("wholePanle", &TutorialManager::wholePanle)
        .Field("button", &TutorialManager::button)
        .Field("tutorialPviot", &TutorialManager::tutorialPviot)
        .Field("canvasRect", &TutorialManager::canvasRect)
        .Field("characterUpgradePos", &TutorialManager::characterUpgradePos)
        .Field("speedUpgradePanle", &TutorialManager::speedUpgradePanle)
        .Field("characterUpgradePanle", &TutorialManager::characterUpgradePanle)
        .Field("idOfCurrentTutorial", &TutorialManager::idOfCurrentTutorial)
        .Field("TutorialState", &TutorialManager::TutorialState)
        .Field("tempCount", &TutorialManager::tempCount)
        .Field("canPlay", &TutorialManager::canPlay)
        .Method("Restart", &TutorialManager::Restart);
}

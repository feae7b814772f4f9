/*
 * Copies the current joystick reader's direction, radius and positions to the stick's images each
 * frame, and leaves them untouched when there is no reader. Each image reference is optional.
 */
#include "game/player/JoyStickUI.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/player/JoyStickInput.h"

namespace CharacterController3 {

void JoyStickUI::Update() {
    JoyStickInput* stick = JoyStickInput::instance;
    if (!stick) return;
    Vector2 dir = stick->JoystickDirection();
    if (canvasGroup) canvasGroup->SetAlpha(dir.x != 0.f || dir.y != 0.f ? 1.f : 0.f);
    if (m_Joystick) {
        float r = stick->Radius();
        m_Joystick->sizeDelta = {2.f * r, 2.f * r};
        float scale = m_Canvas ? m_Canvas->scaleFactor() : 1.f;
        // Written as a negation so that zero, negative and NaN factors all become 1 before the
        // division.
        if (!(scale > 0.f)) scale = 1.f;
        Vector2 base = stick->JoystickPosition();
        // Screen pixels become canvas units: at scale factor 2, a base at x 300 is placed at 150.
        m_Joystick->SetAnchoredPosition({base.x / scale, base.y / scale});
    }
    if (m_JoystickHandle) m_JoystickHandle->SetAnchoredPosition(stick->JoystickHandlePosition());
}

void JoyStickUI::Describe(TypeBuilder<JoyStickUI>& t) {
    t.Field("m_Joystick", &JoyStickUI::m_Joystick)
        .Field("m_JoystickHandle", &JoyStickUI::m_JoystickHandle)
        .Field("canvasGroup", &JoyStickUI::canvasGroup)
        .Field("m_Canvas", &JoyStickUI::m_Canvas);
}

}  // namespace CharacterController3

#pragma once
// Draws the joystick reader's state: shown only while the stick points somewhere.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class RectTransform;
class CanvasGroup;
class Canvas;
template <class T>
class TypeBuilder;

namespace CharacterController3 {

class JoyStickUI : public Component {
public:
    Ref<RectTransform> m_Joystick;        // the base image
    Ref<RectTransform> m_JoystickHandle;  // the handle image
    Ref<CanvasGroup> canvasGroup;
    Ref<Canvas> m_Canvas;

    void Update() override;

    static void Describe(TypeBuilder<JoyStickUI>& t);
};

}  // namespace CharacterController3

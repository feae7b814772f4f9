#pragma once
// One settings switch: its knob, control and the two looks.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;
class RectTransform;
class Toggle;
template <class T>
class TypeBuilder;

struct TogleStruct {
    Ref<RectTransform> handleRectTransform;  // the knob
    Ref<Toggle> toggle;
    Ref<GameObject> OnImage;
    Ref<GameObject> OffImage;
    Vector2 handlePosition{0.f, 0.f};  // the knob's anchored position when the switch starts

    static void Describe(TypeBuilder<TogleStruct>& t);
};

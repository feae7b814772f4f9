#pragma once
// The track's steering: a component on a full-screen interface element that turns horizontal
// drags into a value in [-1, 1] and publishes it as a virtual axis ("Horizontal" for the
// swerve). In swerve mode the drag anchor trails the finger, so the value fades when the
// finger rests; otherwise it is the displacement from where the finger went down.

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

template <class T>
class TypeBuilder;

namespace CharacterController3 {

class InputController : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Editor values.
    bool Enable_Input = true;
    float Scenctivity = 10.f;    // anchor follow rate per second (swerve mode)
    float DeScenctivity = 10.f;  // output decay rate per second
    bool IsSwerl = true;
    std::string Horizonal_Input = "Horizontal";
    std::string Verticle_Input = "Vertical";
    bool InvertX = false;
    bool InvertY = false;
    float Min_Input_Treshhold = 0.1f;  // pixels

    // Run time.
    Vector2 Dir{0.f, 0.f};
    Vector2 m_Dir{0.f, 0.f};
    float H_Res = 0.f;
    Vector3 Ini_Pos{0.f, 0.f, 0.f};
    Vector2 DeltaPos{0.f, 0.f};
    float Delta_X = 0.f;
    float Delta_Y = 0.f;
    bool TouchnHold = false;
    bool TouchUp = false;
    bool IsInside = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<InputController>& t);

private:
    void HandlePointer();
    void Release();
    void Drag(const Vector3& pointer);
    void Normalise();
    void WriteAxes();
};

}  // namespace CharacterController3

/*
 * Turns a pointer drag into two clamped axis values. Press and release events set the inside flag,
 * and each Update then runs HandlePointer, Normalise and WriteAxes in that order. Dir is the
 * working value that drags set and Release decays; m_Dir is the copy that gets published.
 */
#include "game/player/InputController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/VirtualAxes.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace CharacterController3 {

void InputController::OnEnable() {
    Dir = {0.f, 0.f};
    TouchnHold = false;
    TouchUp = false;
    // Sampled only here, so a change of screen width takes effect at the next enable.
    H_Res = static_cast<float>(Screen::width());
    IsInside = false;
}

void InputController::OnDisable() {
    Dir = {0.f, 0.f};
    m_Dir = Dir;
    // Published directly because Update stops while disabled, and the axes would otherwise keep
    // the last steering value.
    WriteAxes();
}

void InputController::OnPointerDown(PointerEventData&) {
    IsInside = true;
}
void InputController::OnPointerUp(PointerEventData&) {
    IsInside = false;
}

void InputController::Update() {
    if (!Enable_Input) return;
    HandlePointer();
    Normalise();
    WriteAxes();
}

void InputController::HandlePointer() {
    if (IsInside) {
        Vector3 pointer = Input::mousePosition();
        if (Input::GetMouseButtonDown(0)) {
            TouchnHold = true;
            TouchUp = false;
            Ini_Pos = pointer;
            // The press frame only places the anchor; Dir keeps whatever is left of an earlier
            // decay.
            return;
        }
        if (Input::GetMouseButton(0)) {
            Drag(pointer);
            return;
        }
        if (Input::GetMouseButtonUp(0)) {
            Release();
            return;
        }
    }
    // Reached when the pointer is not inside or no button state matched, so the value goes on
    // decaying after the finger lifts.
    TouchnHold = false;
    TouchUp = true;
    Release();
}

void InputController::Release() {
    // At rate 10 and a 0.02 s frame k is 0.2, so 0.5 becomes 0.4. The clamp stops a long frame
    // from overshooting zero.
    float k = Mathf::Clamp01(Time::deltaTime * DeScenctivity);
    Dir = {Dir.x + (0.f - Dir.x) * k, Dir.y + (0.f - Dir.y) * k};
}

void InputController::Drag(const Vector3& c) {
    // The screen width is taken when enabled; a zero would divide the drag by nothing.
    float res = H_Res > 0.f ? H_Res : 1.f;
    DeltaPos = {c.x - Ini_Pos.x, c.y - Ini_Pos.y};
    Delta_X = std::fabs(c.x - Ini_Pos.x) / res;
    // Both axes are divided by the width, so equal finger distances give equal values.
    Delta_Y = std::fabs(c.y - Ini_Pos.y) / res;
    // The anchor moves after the deltas are taken. A 100-pixel drag on a 1000-pixel width reads
    // 0.1; with k at 0.2 the anchor gains 20 pixels, and a resting finger reads 0.08 next frame.
    if (IsSwerl) {
        float k = Mathf::Clamp01(Time::deltaTime * Scenctivity);
        Ini_Pos.x += (c.x - Ini_Pos.x) * k;
        Ini_Pos.y += (c.y - Ini_Pos.y) * k;
        Ini_Pos.z = 0.f;
    }
    if (DeltaPos.magnitude() > Min_Input_Treshhold) {
        // The deltas are absolute, so the sign is put back from the displacement.
        Dir = {DeltaPos.x >= 0.f ? Delta_X : -Delta_X, DeltaPos.y >= 0.f ? Delta_Y : -Delta_Y};
    } else if (IsSwerl) {
        Release();
    }
}

void InputController::Normalise() {
    Dir.x = Mathf::Clamp(Dir.x, -1.f, 1.f);
    Dir.y = Mathf::Clamp(Dir.y, -1.f, 1.f);
    // Proportional decay only approaches zero; this snap ends it.
    if (std::fabs(Dir.x) < 0.01f) Dir.x = 0.f;
    if (std::fabs(Dir.y) < 0.01f) Dir.y = 0.f;
    // Inverting the stored value would flip its sign every frame while it decays, so the
    // insect would shake from side to side; only the published copy is inverted.
    m_Dir = {InvertX ? -Dir.x : Dir.x, InvertY ? -Dir.y : Dir.y};
}

void InputController::WriteAxes() {
    if (!Horizonal_Input.empty()) VirtualAxes::Set(Horizonal_Input, m_Dir.x);
    if (!Verticle_Input.empty()) VirtualAxes::Set(Verticle_Input, m_Dir.y);
}

void InputController::Describe(TypeBuilder<InputController>& t) {
    t.Field("Enable_Input", &InputController::Enable_Input)
        .Field("Scenctivity", &InputController::Scenctivity)
        .Field("DeScenctivity", &InputController::DeScenctivity)
        .Field("IsSwerl", &InputController::IsSwerl)
        .Field("Horizonal_Input", &InputController::Horizonal_Input)
        .Field("Verticle_Input", &InputController::Verticle_Input)
        .Field("InvertX", &InputController::InvertX)
        .Field("InvertY", &InputController::InvertY)
        .Field("Min_Input_Treshhold", &InputController::Min_Input_Treshhold)
        .Field("Dir", &InputController::Dir)
        .Field("m_Dir", &InputController::m_Dir)
        .Field("H_Res", &InputController::H_Res)
        .Field("Ini_Pos", &InputController::Ini_Pos)
        .Field("DeltaPos", &InputController::DeltaPos)
        .Field("Delta_X", &InputController::Delta_X)
        .Field("Delta_Y", &InputController::Delta_Y)
        .Field("TouchnHold", &InputController::TouchnHold)
        .Field("TouchUp", &InputController::TouchUp)
        .Field("IsInside", &InputController::IsInside);
}

}  // namespace CharacterController3

#pragma once
// The camera the renderer draws through, and the conversions between world, viewport
// (0…1 from the bottom-left corner) and screen (pixels from the bottom-left corner) space.
// Converted points keep the depth along the camera's forward axis in z, in world units. The
// camera fills the whole Screen, whose size gives the aspect ratio.
//
// View space is left-handed like the world: +X right, +Y up, +Z forward. The projection maps
// depths nearClipPlane…farClipPlane to -1…1 (OpenGL clip space).

#include <glm/mat4x4.hpp>

#include "engine/camera/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    // Editor fields.
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

    static void Describe(TypeBuilder<Camera>& t);

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z of the argument is the depth in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Starts on the near plane and points away from the camera (along forward when
    // orthographic).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

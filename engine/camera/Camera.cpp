/*
 * Converts points between world, viewport and screen space and builds picking rays, from the
 * camera's transform, its lens fields and the current screen size. Viewport space runs from 0 to 1
 * across the view, and screen space is the same scaled to pixels; the screen methods convert and
 * hand over to the viewport ones. In both, z is the distance in front of the camera in world
 * units, which is what lets a point be taken back to the world.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace {
// Keeps the projection finite whatever the data holds.
float SafeNear(const Camera& c) {
    return std::max(1e-4f, c.nearClipPlane);
}
float SafeFar(const Camera& c) {
    // Stays beyond the near plane even if the fields are equal or swapped, as the projection
    // divides by their difference.
    return std::max(SafeNear(c) + 1e-3f, c.farClipPlane);
}
float SafeFov(const Camera& c) {
    // Stops short of 180 degrees, where the tangent of the half angle has no finite value.
    return std::clamp(c.fieldOfView, 1e-3f, 179.f);
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    return CameraSystem::Instance().MainCamera();
}

// OnDisable must undo this, because the system is handed a bare pointer to this camera.
void Camera::OnEnable() {
    CameraSystem::Instance().Add(this);
}
void Camera::OnDisable() {
    CameraSystem::Instance().Remove(this);
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Scale on the camera's object must not squash the view.
    glm::mat4 pose = glm::translate(glm::mat4(1.f), glm::vec3(transform()->position())) *
                     glm::mat4_cast(glm::quat(transform()->rotation()));
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the view's height: size 5 at aspect 2 shows 20 by 10 units.
        float h = std::max(1e-4f, orthographicSize), w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, SafeNear(*this), SafeFar(*this));
    }
    return glm::perspectiveLH_NO(SafeFov(*this) * Mathf::Deg2Rad, aspect(), SafeNear(*this),
                                 SafeFar(*this));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(glm::vec3(world), 1.f);
    glm::vec4 clip = projectionMatrix() * view;
    // A point in the camera's own plane has no projection; report the centre, not a NaN.
    float w = std::fabs(clip.w) < 1e-12f ? 1.f : clip.w;
    // Maps -1..1 to 0..1. Depth comes from view space, not clip space, so it stays linear and is
    // negative behind the camera.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float depth = viewport.z;
    // Half the view's height at this depth. A 90 degree view at depth 10 gives 10, so viewport y
    // 0.75 lies 5 units above the centre; an orthographic view is equally high at every depth.
    float halfH =
        orthographic ? orthographicSize : std::tan(SafeFov(*this) * Mathf::Deg2Rad * 0.5f) * depth;
    float halfW = halfH * aspect();
    Vector3 local{(viewport.x * 2.f - 1.f) * halfW, (viewport.y * 2.f - 1.f) * halfH, depth};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

// The ray starts on the near plane and the given z is ignored. Perspective rays fan out from the
// camera's position, while orthographic ones all run along its forward axis.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, SafeNear(*this)});
    Vector3 dir = orthographic ? transform()->forward() : onNear - transform()->position();
    return {onNear, dir.normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

/*
 * Keeps a screen position, arrow angle and distance up to date for each enabled marker. Enabling a
 * marker lists it and refreshes it at once; after that LateUpdate refreshes it from the main
 * camera. Refresh projects the world point and hands it to Place, which does the screen geometry
 * without touching marker state. All gives access to the shared list that OnEnable and OnDisable
 * maintain.
 */
#include "engine/ui/NavigationMarker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
std::vector<Ref<NavigationMarker>>& NavigationMarkerList() {
    static std::vector<Ref<NavigationMarker>> list;
    return list;
}
}  // namespace

void NavigationMarker::Show() {
    SetEnabled(true);
}

void NavigationMarker::Hide() {
    SetEnabled(false);
}

bool NavigationMarker::isShown() const {
    return enabled() && gameObject()->activeInHierarchy();
}

void NavigationMarker::OnEnable() {
    auto& list = NavigationMarkerList();
    // Drop the dead while we are here, so the list never grows past the markers alive.
    std::erase_if(list, [this](const Ref<NavigationMarker>& m) { return !m || m.get() == this; });
    // Its own earlier entry was erased above, so enabling again moves the marker to the end
    // instead of listing it twice.
    list.emplace_back(this);
    Refresh(Camera::main());
}

void NavigationMarker::OnDisable() {
    std::erase_if(NavigationMarkerList(),
                  [this](const Ref<NavigationMarker>& m) { return !m || m.get() == this; });
}

void NavigationMarker::LateUpdate() {
    Refresh(Camera::main());
}

NavigationMarker::Placement NavigationMarker::Place(const Vector3& viewport, float width,
                                                    float height, float padding) {
    Placement out;
    const float w = std::max(width, 1.f);
    const float h = std::max(height, 1.f);
    // Capped at half the shorter side, so the padded box can shrink to a line but never turn
    // inside out.
    const float pad = std::clamp(padding, 0.f, std::min(w, h) * 0.5f);
    Vector2 p{viewport.x * w, viewport.y * h};
    const bool ahead = viewport.z > 0.f;
    // A point ahead but within the padding counts as off screen and is pulled back to the padded
    // edge.
    out.onScreen = ahead && p.x >= pad && p.x <= w - pad && p.y >= pad && p.y <= h - pad;
    if (out.onScreen) {
        out.position = p;
        out.arrowAngle = 90.f;  // points down onto the target: drawn as a pin
        return out;
    }
    // Behind the camera the projection comes out mirrored through the centre.
    Vector2 centre{w * 0.5f, h * 0.5f};
    Vector2 dir{p.x - centre.x, p.y - centre.y};
    if (!ahead) dir = Vector2{-dir.x, -dir.y};
    // A point straight behind the camera projects to the centre and gives no direction, so the
    // bottom edge is chosen.
    if (std::abs(dir.x) < 1e-4f && std::abs(dir.y) < 1e-4f) dir = Vector2{0.f, -1.f};
    // Walk from the centre along dir to the padded edge.
    const float hx = centre.x - pad, hy = centre.y - pad;
    // Steps needed to reach the side edges; the smaller of sx and sy is the edge met first. On a
    // 1000 by 600 screen with padding 50, a point at (1500, 300) has dir (1000, 0), so s = 0.45
    // and the marker lands at (950, 300).
    const float sx = std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e30f;
    const float sy = std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e30f;
    const float s = std::min(sx, sy);
    out.position = Vector2{centre.x + dir.x * s, centre.y + dir.y * s};
    out.arrowAngle = std::atan2(dir.y, dir.x) * 180.f / std::numbers::pi_v<float>;
    return out;
}

void NavigationMarker::Refresh(const Camera* camera) {
    // Without a camera the last computed values stay as they were.
    if (!camera) return;
    // The marker's own position stands in when the target is unset or gone.
    Vector3 world = (target ? target->position() : transform()->position()) + worldOffset;
    Vector3 v = camera->WorldToViewportPoint(world);
    Placement p = Place(v, static_cast<float>(camera->pixelWidth()),
                        static_cast<float>(camera->pixelHeight()), edgePadding);
    onScreen = p.onScreen;
    screenPosition = p.position;
    arrowAngle = p.arrowAngle;
    distance = Vector3::Distance(camera->transform()->position(), world);
}

// Returns the live list, not a copy. Enabling or disabling a marker while looping over it changes
// the list and invalidates the iterators.
const std::vector<Ref<NavigationMarker>>& NavigationMarker::All() {
    auto& list = NavigationMarkerList();
    std::erase_if(list, [](const Ref<NavigationMarker>& m) { return !m; });
    return list;
}

void NavigationMarker::Describe(TypeBuilder<NavigationMarker>& t) {
    t.Field("target", &NavigationMarker::target)
        .Field("worldOffset", &NavigationMarker::worldOffset)
        .Field("edgePadding", &NavigationMarker::edgePadding)
        .Field("color", &NavigationMarker::color)
        .Field("label", &NavigationMarker::label)
        .Field("onScreen", &NavigationMarker::onScreen)
        .Field("screenPosition", &NavigationMarker::screenPosition)
        .Field("arrowAngle", &NavigationMarker::arrowAngle)
        .Field("distance", &NavigationMarker::distance)
        .Method("Show", &NavigationMarker::Show)
        .Method("Hide", &NavigationMarker::Hide);
}

#pragma once
// An on-screen marker over a world position: while its target is in view the marker sits over
// it; when the target is off screen (or behind the camera) the marker is held at the screen
// edge and an arrow points the way. A marker shows while the component is enabled on an active
// object; Show() and Hide() switch it. The desktop draws every shown marker from All(); the
// read-outs (onScreen, screenPosition, arrowAngle) are refreshed every LateUpdate, so tests and
// scenarios can check where a player would see it.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Camera;
class Transform;

class NavigationMarker : public Component {
public:
    // Editor values.
    Ref<Transform> target;                // none: this object's own position
    Vector3 worldOffset{0.f, 1.5f, 0.f};  // above the target
    float edgePadding = 56.f;             // screen pixels kept clear at the edge
    Color color{1.f, 0.85f, 0.2f, 1.f};
    std::string label;

    // Read-outs, in screen pixels with (0, 0) at the bottom left.
    bool onScreen = false;
    Vector2 screenPosition{0.f, 0.f};
    float arrowAngle = 0.f;  // degrees, anticlockwise from screen right, towards the target
    float distance = 0.f;    // world units from the camera to the target

    void Show();
    void Hide();
    bool isShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Where a marker for viewport point v (x, y in 0..1, z the depth in front of the camera)
    // goes on a width × height screen.
    struct Placement {
        bool onScreen = false;
        Vector2 position{0.f, 0.f};
        float arrowAngle = 0.f;
    };
    static Placement Place(const Vector3& viewport, float width, float height, float padding);
    // Recomputes the read-outs against camera (none: nothing changes).
    void Refresh(const Camera* camera);

    // Every shown marker, in the order they were shown.
    static const std::vector<Ref<NavigationMarker>>& All();

    static void Describe(TypeBuilder<NavigationMarker>& t);
};

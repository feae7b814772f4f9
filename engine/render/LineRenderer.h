#pragma once
// A strip through a list of points (ropes, aim lines).

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored, so a stale index can never write past the list.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;

    static void Describe(TypeBuilder<LineRenderer>& t);
};

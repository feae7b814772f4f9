/*
 * Guards a line's point list with index checks and lists the line's fields for the registry.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0 and empties the list; a larger count keeps the points already
    // there and adds new ones at the end.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as the zero vector, which a caller cannot tell from a real point at the
    // origin.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

/*
 * Copies the two end positions into the line on every update while drawing is switched on.
 */
#include "game/interaction/LineRendererController.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"

namespace InteractSyetem {

void LineRendererController::Update() {
    LineRenderer* line = lineRenderer.get();
    if (!canDraw || !line) return;
    // Points 0 and 1 must exist before they are set. A line with more points keeps them, and an
    // absent end leaves its point where it was.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    if (startPos) line->SetPosition(0, startPos->position());
    if (endPos) line->SetPosition(1, endPos->position());
}

void LineRendererController::Describe(TypeBuilder<LineRendererController>& t) {
    t.Field("startPos", &LineRendererController::startPos)
        .Field("endPos", &LineRendererController::endPos)
        .Field("lineRenderer", &LineRendererController::lineRenderer)
        .Field("canDraw", &LineRendererController::canDraw);
}

}  // namespace InteractSyetem

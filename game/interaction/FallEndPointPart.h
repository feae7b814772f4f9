#pragma once
// Drops a platform piece as soon as the insect enters: its body's gravity goes on.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class FallEndPointPart : public Component {
public:
    Ref<GameObject> endPointPart;
    float delayBeforeFall = 1.f;  // not used: the piece falls at once

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<FallEndPointPart>& t);
};

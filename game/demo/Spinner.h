#pragma once
// Turns its object at a steady rate; the demo scene's moving part.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Spinner : public Component {
public:
    Vector3 degreesPerSecond{0.f, 90.f, 0.f};
    bool unscaledTime = false;

    void Update() override;
    void Reverse() { degreesPerSecond = -glm::vec3(degreesPerSecond); }

    static void Describe(TypeBuilder<Spinner>& t);
};

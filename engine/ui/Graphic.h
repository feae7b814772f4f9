#pragma once
// Base of everything the interface draws (images, texts). A graphic needs a RectTransform; it
// adds one when it wakes if the object has none. Only graphics under a Canvas are drawn or hit.

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether pointer hits stop here. Off for decorations that must not swallow taps.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object, inactive ones included; null if none.
    Canvas* canvas() const;

    void Awake() override;

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;
};

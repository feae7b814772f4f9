#pragma once
// A scroll position from 0 to 1 with a handle whose length shows how much of the content is
// in view (size, 0..1). A scroll view keeps its scroll bars in step both ways: writing a bar's
// value scrolls the view.

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
CHITIN_ENUM(ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Scrollbar final : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const;
    void SetSize(float s);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Awake() override { UpdateVisuals(); }

    static void Describe(TypeBuilder<Scrollbar>& t);

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    float value_ = 0.f;
    float size_ = 0.2f;
};

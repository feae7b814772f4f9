#pragma once
// Interfaces a component implements to hear about pointers over its element. The event system
// sends each event to the first object, from the element under the pointer up through its
// parents, that has an active and enabled component implementing the interface, and calls
// every such component on that object.
//   down   when a pointer goes down on the element
//   up     when that pointer is released, wherever it is (sent to the object that took the down)
//   click  when it is released over the same object that took the down, without a drag taken
//          by another object in between
//   begin drag / drag / end drag: after the pointer moved past the drag threshold, every frame
//          it moves, and when it is released

struct PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

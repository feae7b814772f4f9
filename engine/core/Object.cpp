/*
 * Gives an object its table slot on construction and takes it back on destruction.
 */
#include "engine/core/Object.h"

Object::Object() {
    auto& t = object_detail::table;
    uint32_t index = t.free.TakeLowest();
    if (index == FreeSlots::kNone) {
        // The table starts with its empty entry 0, so the first object gets index 1.
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = object_detail::table;
    object_detail::Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    t.free.Add(id_.index);
    --t.live;
}

#pragma once
// Base of everything a weak handle can point at (game objects and components).
// Each live object owns one slot of a table; a handle names the slot and its generation, so a
// handle to a destroyed object reads as empty even after the slot is reused.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FreeSlots.h"

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
    uint64_t Packed() const { return (static_cast<uint64_t>(generation) << 32) | index; }
    static ObjectId FromPacked(uint64_t v) {
        return {static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
    }
};

class Object;

namespace object_detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    FreeSlots free;  // the lowest is reused first, so objects made together sit together
    size_t live = 0;
};
inline SlotTable table;
}  // namespace object_detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object in that slot, or null. Inline: every weak handle read goes through it.
    static Object* Resolve(ObjectId id) {
        const auto& slots = object_detail::table.slots;
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const object_detail::Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return object_detail::table.live; }

private:
    ObjectId id_;
};

#pragma once
// Base of everything a weak handle can point at (game objects and components).
// Each live object owns one slot of a table; a handle names the slot and its generation, so a
// handle to a destroyed object reads as empty even after the slot is reused.

#include <cstdint>
#include <functional>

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

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object in that slot, or null.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
};

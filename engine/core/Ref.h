#pragma once
// Weak handle to an engine object. Tests false once the target is destroyed.

#include <type_traits>

#include "engine/core/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // An exact match for any pointer, so `ref == ptr` (and std::find over refs) does not also
    // match the built-in pointer comparison through operator T*() and turn ambiguous.
    template <class U>
    bool operator==(U* p) const {
        return get() == p;
    }

    ObjectId id() const { return id_; }
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

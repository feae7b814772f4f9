#pragma once
// Scratch lists for a function that hooks may re-enter (activating an object runs OnEnable,
// which may activate another): each level of nesting borrows its own list, and the lists are
// kept between calls, so a steady frame allocates nothing for them. A new list starts with room
// for a big subtree or a busy step, so that play rarely has to grow one.

#include <memory>
#include <vector>

template <class T>
class ScratchVectors {
public:
    class Lease {
    public:
        explicit Lease(ScratchVectors& owner) : owner_(owner), list_(owner.Borrow()) {}
        ~Lease() { --owner_.depth_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        ScratchVectors& owner_;
        std::vector<T>& list_;
    };

    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Borrow() {
        // Held through pointers: a deeper call adding a level must not move an outer list.
        if (depth_ == levels_.size()) {
            levels_.push_back(std::make_unique<std::vector<T>>());
            levels_.back()->reserve(kStartRoom);
        }
        std::vector<T>& list = *levels_[depth_++];
        list.clear();
        return list;
    }

    static constexpr size_t kStartRoom = sizeof(T) < 4096 / 64 ? 4096 / sizeof(T) : 64;

    std::vector<std::unique_ptr<std::vector<T>>> levels_;
    size_t depth_ = 0;
};

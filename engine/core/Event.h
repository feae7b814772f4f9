#pragma once
// Multicast callback. Handlers added or removed while the event is being raised take effect
// from the next raise. A handler bound to an engine object is skipped once it is destroyed.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;

    // Identifies a handler for removal: the token returned when it was added.
    using Token = uint64_t;

    Token operator+=(Fn fn) { return Add(std::move(fn), {}, {}); }
    void operator-=(Token token) {
        Edit([&](std::vector<Handler>& hs) {
            std::erase_if(hs, [&](const Handler& h) { return h.token == token; });
        });
    }

    // A member function of an engine object; removable with Unbind on the same pair.
    template <class T, class U>
    requires std::is_base_of_v<U, T> Token Bind(T* obj, void (U::*method)(A...)) {
        U* target = obj;
        ObjectId owner{};
        // Through the base: a game class may have a field of its own called id.
        if constexpr (std::is_base_of_v<Object, T>) owner = static_cast<const Object*>(obj)->id();
        return Add([target, method](A... a) { (target->*method)(a...); }, owner,
                   KeyOf(target, method));
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T>
    void Unbind(T* obj, void (U::*method)(A...)) {
        const Key key = KeyOf(static_cast<U*>(obj), method);
        Edit([&](std::vector<Handler>& hs) {
            for (auto it = hs.begin(); it != hs.end(); ++it) {
                if (it->key == key) {
                    hs.erase(it);
                    return;
                }
            }
        });
    }
    // Ties a plain callable to an object's lifetime.
    Token AddBound(const Object* owner, Fn fn) { return Add(std::move(fn), owner->id(), {}); }

    void Invoke(A... args) const {
        // Keeps this raise's list alive and unchanged whatever handlers do.
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            if (h.owner && !Object::Resolve(h.owner)) continue;
            h.fn(args...);
        }
    }
    void operator()(A... args) const { Invoke(args...); }

    void Clear() { handlers_.reset(); }
    bool Empty() const { return !handlers_ || handlers_->empty(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }

private:
    struct Key {
        const void* obj = nullptr;
        char bytes[16] = {};
        bool operator==(const Key& o) const {
            return obj == o.obj && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
        }
    };
    struct Handler {
        Token token;
        Fn fn;
        ObjectId owner;
        Key key;
    };

    template <class U, class M>
    static Key KeyOf(U* obj, M method) {
        Key key{};
        std::memcpy(key.bytes, &method, std::min(sizeof(method), sizeof(key.bytes)));
        key.obj = obj;
        return key;
    }

    Token Add(Fn fn, ObjectId owner, Key key) {
        Token t = ++lastToken_;
        Edit([&](std::vector<Handler>& hs) {
            // Handlers of destroyed objects are only skipped when raised; a level's worth of
            // objects binds again on every load, so the dead ones are dropped now and then.
            if (hs.size() >= pruneAt_) {
                std::erase_if(
                    hs, [](const Handler& h) { return h.owner && !Object::Resolve(h.owner); });
                pruneAt_ = std::max<size_t>(kFirstPrune, hs.size() * 2);
            }
            hs.push_back({t, std::move(fn), owner, key});
        });
        return t;
    }
    template <class F>
    void Edit(F&& f) {
        // Copy on write, only while a raise in progress holds the list: it keeps iterating its
        // own snapshot. Otherwise in place, so binding a thousand handlers stays linear.
        if (handlers_ && handlers_.use_count() == 1) {
            f(*handlers_);
            return;
        }
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        f(*next);
        handlers_ = std::move(next);
    }

    static constexpr size_t kFirstPrune = 64;
    std::shared_ptr<std::vector<Handler>> handlers_;
    size_t pruneAt_ = kFirstPrune;
    Token lastToken_ = 0;
};

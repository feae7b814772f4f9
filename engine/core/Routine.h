#pragma once
// Timed routines on C++20 coroutines. A routine is owned by the component that started it and
// dies with it. Inside one, co_await one of the waits below, or another Routine to wait for it.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};
//       co_await NextFrame{};
//   }

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/Coroutine.h"

class Routine;

enum class WaitKind { NextFrame, Seconds, SecondsRealtime, Until, NextFixedStep, Child };

// What a suspended routine waits for. Awaiters write only the fields their kind uses; the
// scheduler takes `until` and `child` out each time, so nothing stale is left for the next wait.
struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.f;
    std::function<bool()> until;
    std::shared_ptr<Routine> child;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from the engine's block pools: effects start routines all level long.
        static void* operator new(std::size_t size) { return BlockPool::AllocateSized(size); }
        static void operator delete(void* frame, std::size_t size) {
            BlockPool::FreeSized(frame, size);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle handle() const { return handle_; }
    bool done() const { return !handle_ || handle_.done(); }

    // co_await on another routine: it starts at once and the caller resumes after it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<promise_type> caller);
    void await_resume() const noexcept {}

private:
    Handle handle_{};
};

namespace routine_detail {
template <WaitKind K>
struct TimedWait {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        WaitRequest& w = h.promise().wait;
        w.kind = K;
        w.seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Game time: holds while the time scale is 0.
using WaitForSeconds = routine_detail::TimedWait<WaitKind::Seconds>;
// Real time: runs whatever the time scale.
using WaitForSecondsRealtime = routine_detail::TimedWait<WaitKind::SecondsRealtime>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait.kind = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait.kind = WaitKind::NextFixedStep;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        WaitRequest& w = h.promise().wait;
        w.kind = WaitKind::Until;
        w.until = predicate;
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        WaitRequest& w = h.promise().wait;
        w.kind = WaitKind::Until;
        w.until = [p = predicate] { return !p(); };
    }
    void await_resume() const noexcept {}
};

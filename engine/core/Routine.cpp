/*
 * Ends a routine that throws, frees its coroutine frame with its owner, and hands an awaited
 * routine to its caller's WaitRequest.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Debug.h"

void Routine::promise_type::unhandled_exception() {
    // A fault inside one routine ends that routine only.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError("routine ended by an exception: {}", e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(coro::coroutine_handle<promise_type> caller) {
    WaitRequest& w = caller.promise().wait;
    w.kind = WaitKind::Child;
    // The move empties this Routine, so the awaited temporary can die without destroying the frame
    // the request now owns.
    w.child = std::make_shared<Routine>(std::move(*this));
}

#pragma once
// The answer of the analytics SDK's asynchronous dependency check, shared between the SDK's
// worker thread and the game. Every member is safe to call from any thread.
//
//   auto check = AnalyticsSdk::Get().CheckAndFixDependenciesAsync();
//   check->ContinueWithOnMainThread([](const DependencyCheck& c) { ... });   // next drain
//   co_await WaitUntil{[check] { return check->IsCompleted(); }};           // or poll
//
// A continuation added with ContinueWith runs on the thread that completes the check (the SDK's
// worker), so it must not touch engine state; ContinueWithOnMainThread queues it on the
// MainThreadQueue (platform/ads) instead, which the game drains once per frame.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/DependencyStatus.h"

class DependencyCheck {
public:
    using Continuation = std::function<void(const DependencyCheck&)>;

    bool IsCompleted() const;
    // A check that failed with an exception of the SDK; Error() holds its message.
    bool IsFaulted() const;
    // Meaningful once IsCompleted(); UnavailableOther before and for a faulted check.
    DependencyStatus Result() const;
    std::string Error() const;

    // Runs on the completing thread, or at once on the caller's thread when already complete.
    void ContinueWith(Continuation fn);
    // Runs on the main thread, from the next MainThreadQueue::Drain after completion.
    void ContinueWithOnMainThread(Continuation fn);

    // Blocks until complete or the timeout passes; true when complete.
    bool Wait(std::chrono::milliseconds timeout) const;

    // For SDK implementations: the first completion wins, later ones are ignored.
    void Complete(DependencyStatus status);
    void Fail(std::string error);

private:
    void Finish(DependencyStatus status, std::string error, bool faulted);

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool completed_ = false;
    bool faulted_ = false;
    DependencyStatus status_ = DependencyStatus::UnavailableOther;
    std::string error_;
    std::vector<Continuation> continuations_;
};

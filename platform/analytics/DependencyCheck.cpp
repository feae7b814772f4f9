/*
 * Carries one asynchronous result from the thread that completes it to threads that poll, wait or
 * register continuations. Complete and Fail both go through Finish, which stores the result under
 * the mutex, wakes waiters and then runs the continuations.
 */
#include "platform/analytics/DependencyCheck.h"

#include <memory>

#include "platform/ads/MainThreadQueue.h"

bool DependencyCheck::IsCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

bool DependencyCheck::IsFaulted() const {
    std::lock_guard lock(mutex_);
    return faulted_;
}

DependencyStatus DependencyCheck::Result() const {
    std::lock_guard lock(mutex_);
    return completed_ && !faulted_ ? status_ : DependencyStatus::UnavailableOther;
}

std::string DependencyCheck::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void DependencyCheck::ContinueWith(Continuation fn) {
    if (!fn) return;
    {
        // The test and the push share one lock, so a continuation is either queued before Finish
        // takes the list or run below; it cannot fall in between.
        std::lock_guard lock(mutex_);
        if (!completed_) {
            continuations_.push_back(std::move(fn));
            return;
        }
    }
    fn(*this);
}

void DependencyCheck::ContinueWithOnMainThread(Continuation fn) {
    if (!fn) return;
    // The check object may be dropped by the caller before the queue runs; the continuation
    // keeps what it reports by value through a snapshot.
    ContinueWith([fn = std::move(fn)](const DependencyCheck& done) {
        auto snapshot = std::make_shared<DependencyCheck>();
        // The fault is copied separately, because Result() gives UnavailableOther for a faulted
        // check as well as for a plain status of that value.
        if (done.IsFaulted()) {
            snapshot->Fail(done.Error());
        } else {
            snapshot->Complete(done.Result());
        }
        MainThreadQueue::Post([fn, snapshot] { fn(*snapshot); });
    });
}

bool DependencyCheck::Wait(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a check that completed before the wait began.
    return done_.wait_for(lock, timeout, [this] { return completed_; });
}

void DependencyCheck::Complete(DependencyStatus status) {
    Finish(status, {}, false);
}

void DependencyCheck::Fail(std::string error) {
    Finish(DependencyStatus::UnavailableOther, std::move(error), true);
}

void DependencyCheck::Finish(DependencyStatus status, std::string error, bool faulted) {
    std::vector<Continuation> run;
    {
        std::lock_guard lock(mutex_);
        // Complete(Available) followed by Fail("x") stays Available and not faulted.
        if (completed_) return;
        completed_ = true;
        faulted_ = faulted;
        status_ = status;
        error_ = std::move(error);
        // Taken out under the lock but run after it, because a continuation calls members such as
        // Result() that lock the same mutex.
        run.swap(continuations_);
    }
    done_.notify_all();
    for (auto& fn : run)
        fn(*this);
}

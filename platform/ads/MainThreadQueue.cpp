/*
 * Keeps one mutex-guarded list of work and the id of the main thread; any thread may add work, and
 * Drain runs it in posting order.
 */
#include "platform/ads/MainThreadQueue.h"

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_work;
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void MainThreadQueue::BindToCurrentThread() {
    std::lock_guard lock(g_mutex);
    g_main = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() {
    std::lock_guard lock(g_mutex);
    return std::this_thread::get_id() == g_main;
}

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(g_mutex);
    g_work.push_back(std::move(work));
}

void MainThreadQueue::RunOnMainThread(std::function<void()> work) {
    if (!work) return;
    // IsMainThread has released the mutex by now, so the work itself may post without deadlock.
    if (IsMainThread()) {
        work();
    } else {
        Post(std::move(work));
    }
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapping under the lock and running outside it lets work post more, which lands in the
        // emptied list for the next Drain.
        batch.swap(g_work);
    }
    for (auto& w : batch)
        w();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(g_mutex);
    g_work.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(g_mutex);
    return g_work.size();
}

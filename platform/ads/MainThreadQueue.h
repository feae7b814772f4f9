#pragma once
// Hands work from SDK threads to the engine's main thread. SDK callbacks that may arrive on
// another thread post here; the ad simulation system runs the queue at the start of each frame.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class MainThreadQueue {
public:
    // The thread that counts as main: the first caller, until BindToCurrentThread.
    static void BindToCurrentThread();
    static bool IsMainThread();

    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs fn now on the main thread, or posts it from any other thread.
    static void RunOnMainThread(std::function<void()> work);

    // Main thread: runs what was posted so far (work posted meanwhile waits for the next call).
    static void Drain();
    static void Clear();
    static size_t Pending();
};

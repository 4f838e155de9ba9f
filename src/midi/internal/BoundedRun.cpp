// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/BoundedRun.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace accords {

bool runWithin(std::chrono::milliseconds bound, std::function<void()> task)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
    };
    // Both threads own this state: after a timeout the detached thread still locks the mutex and
    // sets the flag, when this call's frame is gone.
    const auto shared = std::make_shared<Shared>();
    std::thread thread([shared, task = std::move(task)]() mutable {
        // An exception leaving a thread's function would terminate the process, so a task that
        // throws counts as ended.
        try {
            task();
        } catch (...) {
        }
        // What the task owns goes with it, before the waiter hears that it ended.
        task = nullptr;
        const std::lock_guard lock(shared->mutex);
        shared->ended = true;
        shared->done.notify_all();
    });
    bool ended = false;
    {
        std::unique_lock lock(shared->mutex);
        // The predicate also covers a task that ended before the wait began.
        ended = shared->done.wait_for(lock, bound, [&shared] { return shared->ended; });
    }
    if (ended)
        thread.join();
    else
        thread.detach();
    return ended;
}

} // namespace accords

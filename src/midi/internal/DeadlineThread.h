// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace accords {

// A thread that sleeps until a deadline, then runs `check`, whose result is the next
// deadline (nothing: sleep until the next arm). Between deadlines it uses no CPU.
class DeadlineThread {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Check = std::function<std::optional<TimePoint>()>;

    explicit DeadlineThread(Check check);
    // Stops the thread; a check under way finishes first.
    ~DeadlineThread();
    DeadlineThread(const DeadlineThread &) = delete;
    DeadlineThread &operator=(const DeadlineThread &) = delete;

    // Asks for a check at `deadline`, or earlier when one is already due earlier.
    void arm(TimePoint deadline);

private:
    void run();

    Check m_check;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<TimePoint> m_deadline;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the members above exist
};

} // namespace accords

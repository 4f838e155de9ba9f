// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace accords {

// The production wait for the notes. A wait that follows the previous one closely (the
// next note of an arpeggio or a jingle) is counted from where the previous wait should
// have ended rather than from when it did, so the small lateness of every wake-up does
// not add up over the notes. Any other wait is counted from now.
class PacedSleep {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The steady clock and the thread's real wait.
    PacedSleep();
    PacedSleep(std::function<TimePoint()> now, std::function<void(TimePoint)> sleepUntil);

    void operator()(int milliseconds);

private:
    // A wait that starts later than this after the previous deadline is a new run of waits.
    static constexpr std::chrono::milliseconds FollowOnWindow{5};

    std::function<TimePoint()> m_now;
    std::function<void(TimePoint)> m_sleepUntil;
    std::optional<TimePoint> m_previousDeadline;
};

} // namespace accords

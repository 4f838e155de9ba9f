// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/PacedSleep.h"

#include <thread>

namespace accords {

// Sleeps to absolute deadlines and remembers the last one, so that close waits are chained without
// drift; the clock and the sleep can be replaced.
PacedSleep::PacedSleep()
    : PacedSleep([] { return std::chrono::steady_clock::now(); },
                 [](TimePoint deadline) { std::this_thread::sleep_until(deadline); })
{
}

PacedSleep::PacedSleep(std::function<TimePoint()> now, std::function<void(TimePoint)> sleepUntil)
    : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil))
{
}

void PacedSleep::operator()(int milliseconds)
{
    const TimePoint now = m_now();
    TimePoint start = now;
    // After a 50 ms wait from 0 that wakes at 52, the next 50 ms wait ends at 100, not 102; waking
    // at 56 would give 106.
    if (m_previousDeadline && now >= *m_previousDeadline && now - *m_previousDeadline <= FollowOnWindow)
        start = *m_previousDeadline;
    const TimePoint deadline = start + std::chrono::milliseconds(milliseconds);
    m_previousDeadline = deadline;
    if (deadline > now)
        m_sleepUntil(deadline);
}

} // namespace accords

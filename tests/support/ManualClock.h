// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Clock.h"
#include "midi/Sleep.h"

#include <vector>

namespace accords::fakes {

// A clock that moves only when told to; its sleep records each wait and advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {2024, 3, 14, 15, 7, 42, 0}) : m_now(start) {}

    LocalDateTime now() const override { return m_now; }
    void set(LocalDateTime time) { m_now = time; }

    void advanceMilliseconds(long long milliseconds)
    {
        long long total = ((m_now.hour * 60LL + m_now.minute) * 60 + m_now.second) * 1000 + m_now.millisecond
                          + milliseconds;
        constexpr long long day = 24LL * 3600 * 1000;
        m_elapsedMilliseconds += milliseconds;
        m_now.day += static_cast<int>(total / day); // no month roll-over: tests stay in one month
        total %= day;
        m_now.millisecond = static_cast<int>(total % 1000);
        m_now.second = static_cast<int>(total / 1000 % 60);
        m_now.minute = static_cast<int>(total / 60000 % 60);
        m_now.hour = static_cast<int>(total / 3600000);
    }

    // The monotonic reading: only advancing moves it, setting the time of day does not.
    long long steadyMilliseconds() const override { return SteadyOrigin + m_elapsedMilliseconds; }

    // Milliseconds the clock has moved since it was made.
    long long elapsedMilliseconds() const { return m_elapsedMilliseconds; }

    // A sleep that records the wait and moves this clock on, without waiting.
    SleepFunction sleeper()
    {
        return [this](int milliseconds) {
            m_sleeps.push_back(milliseconds);
            advanceMilliseconds(milliseconds);
        };
    }
    const std::vector<int> &sleeps() const { return m_sleeps; }

private:
    static constexpr long long SteadyOrigin = 7'000'000; // any start: steady clocks do not begin at 0
    LocalDateTime m_now;
    long long m_elapsedMilliseconds = 0;
    std::vector<int> m_sleeps;
};

} // namespace accords::fakes

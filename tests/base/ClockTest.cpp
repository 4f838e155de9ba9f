// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace accords;

// Checks the conversion of a time to whole seconds of the day, the manual clock's sleeper and the
// system clock's steady reading.
TEST(Clock, SecondsSinceMidnightDropMilliseconds)
{
    EXPECT_EQ(secondsSinceMidnight({2024, 3, 14, 0, 0, 0, 999}), 0);
    EXPECT_EQ(secondsSinceMidnight({2024, 3, 14, 23, 59, 59, 500}), 86399);
    EXPECT_EQ(secondsSinceMidnight({2024, 3, 14, 15, 7, 42, 0}), 15 * 3600 + 7 * 60 + 42);
}

TEST(Clock, ManualClockSleepRecordsAndAdvances)
{
    // The 500 ms sleep carries through every field: 23:59:59.800 becomes 00:00:00.300 on the 15th.
    fakes::ManualClock clock({2024, 3, 14, 23, 59, 59, 800});
    auto sleep = clock.sleeper();
    sleep(500);
    EXPECT_EQ(clock.sleeps(), std::vector<int>{500});
    EXPECT_EQ(clock.now().day, 15);
    EXPECT_EQ(secondsSinceMidnight(clock.now()), 0);
    EXPECT_EQ(clock.now().millisecond, 300);
}

TEST(Clock, SystemSteadyReadingFollowsTheSteadyClock)
{
    // Read between two readings of std::chrono::steady_clock: a wall clock (which a clock
    // setting moves) would lie far outside.
    using namespace std::chrono;
    const auto before = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const long long reading = SystemClock().steadyMilliseconds();
    const auto after = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Both bounds are inclusive, since all three readings may fall within the same millisecond.
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, after);
}

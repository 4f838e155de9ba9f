// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/PacedSleep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace accords;
using namespace std::chrono_literals;

namespace {

// A clock that each wait moves to its deadline plus a fixed lateness.
class LateWakeUps : public ::testing::Test {
protected:
    PacedSleep::TimePoint now{};
    std::chrono::microseconds lateness = 300us;
    std::vector<std::chrono::microseconds> deadlines; // from the clock's zero
    PacedSleep sleep{[this] { return now; },
                     [this](PacedSleep::TimePoint deadline) {
                         deadlines.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                             deadline - PacedSleep::TimePoint{}));
                         now = deadline + lateness;
                     }};
};

TEST_F(LateWakeUps, FollowingWaitsKeepToTheirIdealInstants)
{
    for (int note = 0; note < 5; ++note)
        sleep(500);
    EXPECT_EQ(deadlines, (std::vector<std::chrono::microseconds>{500ms, 1000ms, 1500ms, 2000ms, 2500ms}));
}

TEST_F(LateWakeUps, AWaitLongAfterTheLastStartsFromNow)
{
    sleep(500);
    now += 2s; // the user thought for a while
    sleep(100);
    ASSERT_EQ(deadlines.size(), 2u);
    EXPECT_EQ(deadlines[1], 500ms + 300us + 2s + 100ms);
}

TEST_F(LateWakeUps, AVeryLateWakeUpStartsAfresh)
{
    sleep(500);
    lateness = 20ms; // a wake-up this late is not caught up on
    sleep(500);
    sleep(500);
    EXPECT_EQ(deadlines[2], 1000ms + 20ms + 500ms);
}

TEST_F(LateWakeUps, ZeroWaitDoesNotSleep)
{
    sleep(0);
    EXPECT_TRUE(deadlines.empty());
}

} // namespace

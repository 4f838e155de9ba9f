// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/IdleRule.h"
#include "midi/internal/DeadlineThread.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace accords {
namespace {

using namespace std::chrono_literals;
using TimePoint = IdleRule::TimePoint;

// Checks how a silent output decides to stop, and how the thread that runs such checks keeps its
// deadlines. The first test gives checkIdle a table of instants and voice counts and compares the
// whole answer: stop or not, the instant last heard, the next check. The second gives
// DeadlineThread a callback whose return value is the next deadline, with nullopt for none until
// arm is called again.
TimePoint at(std::chrono::milliseconds t) { return TimePoint{} + t; }

TEST(IdleRule, StopsOnlyAfterTheQuietDelayWithoutASoundingVoice)
{
    const IdleRule rule{2000ms, 250ms};
    struct Case {
        const char *what;
        std::chrono::milliseconds now;
        std::optional<std::chrono::milliseconds> lastHeard;
        int voices;
        IdleCheck expected;
    };
    // With 3 voices at 10 ms, that instant becomes the last heard and the next check falls at 10 +
    // 250 = 260 ms. Without a voice the last heard stays at 1000 ms, so the output is idle from
    // 1000 + 2000 = 3000 ms, that instant included.
    const Case cases[] = {
        {"a fresh output with nothing to finish", 10ms, std::nullopt, 0, {true, std::nullopt, {}}},
        {"voices sound: counted again soon", 10ms, std::nullopt, 3, {false, at(10ms), at(260ms)}},
        {"struck a moment ago, release over", 1500ms, 1000ms, 0, {false, at(1000ms), at(3000ms)}},
        {"quiet just short of the delay", 2999ms, 1000ms, 0, {false, at(1000ms), at(3000ms)}},
        {"quiet for exactly the delay", 3000ms, 1000ms, 0, {true, at(1000ms), {}}},
        {"quiet for long", 60000ms, 1000ms, 0, {true, at(1000ms), {}}},
        {"a long release still sounding", 60000ms, 1000ms, 1, {false, at(60000ms), at(60250ms)}},
    };
    for (const Case &c : cases) {
        const auto lastHeard = c.lastHeard ? std::optional(at(*c.lastHeard)) : std::nullopt;
        EXPECT_EQ(checkIdle(rule, at(c.now), lastHeard, c.voices), c.expected) << c.what;
    }
}

TEST(DeadlineThread, RunsTheCheckAtEachDeadlineItIsGivenThenWaitsForTheNextArm)
{
    std::promise<void> first, second;
    int calls = 0;
    {
        DeadlineThread thread([&]() -> std::optional<TimePoint> {
            if (++calls == 1) {
                first.set_value();
                return std::chrono::steady_clock::now(); // the check asks for another one at once
            }
            // A third call would set this promise again and throw, so nullopt has to leave the
            // thread waiting.
            second.set_value();
            return std::nullopt;
        });
        thread.arm(std::chrono::steady_clock::now());
        first.get_future().get();
        second.get_future().get();
        thread.arm(std::chrono::steady_clock::now() + 1h); // never reached: stopping does not wait for it
    }
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace accords

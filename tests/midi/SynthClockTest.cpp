// SPDX-License-Identifier: GPL-3.0-or-later
// Where the embedded synth applies each timed message: the moment it was sent, on a manual
// clock, against the frames the synth had rendered then.
#include "midi/internal/SynthClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace accords;

namespace {

constexpr double Rate = 44100;
constexpr std::int64_t Period = 256;
// A period and 10 ms: 697 frames (15.8 ms).
constexpr std::int64_t LookAhead = 697;

SynthClock::TimePoint at(double milliseconds)
{
    return SynthClock::TimePoint{} + std::chrono::duration_cast<SynthClock::TimePoint::duration>(
                                         std::chrono::duration<double, std::milli>(milliseconds));
}

struct Sent {
    const char *what;
    double milliseconds;   // when the message was sent (44.1 frames a millisecond)
    std::int64_t rendered; // what the synth had rendered by then
    std::int64_t frame;    // where it is applied
    int dropouts;          // counted so far
    int late;
};

} // namespace

TEST(SynthClock, LooksAheadByAPeriodAndAHalf)
{
    EXPECT_EQ(SynthClock(Rate, Period).lookAheadFrames(), LookAhead);
    EXPECT_EQ(SynthClock(Rate, 1024).lookAheadFrames(), 1536);
    // Never less than 10 ms of margin, nor less than a block of period.
    EXPECT_EQ(SynthClock(Rate, 64).lookAheadFrames(), 64 + 441);
    EXPECT_EQ(SynthClock(Rate, 1).lookAheadFrames(), 64 + 441);
}

TEST(SynthClock, KeepsTheIntervalsBetweenMessagesAndIsNeverInThePast)
{
    // One run of messages, each row after the one above. The synth renders a period at a
    // time, so what it has rendered moves about a steady line by up to a period.
    const std::vector<Sent> run{
        {"the clock's start: a look-ahead beyond what is rendered", 1000, 10000, 10000 + LookAhead, 0, 0},
        {"500 ms later, the render a little behind its line", 1500, 31800, 10697 + 22050, 0, 0},
        {"a chord's second note, sent with the first", 1500, 31800, 32747, 0, 0},
        {"500 ms later again: the chord stood 947 frames ahead of the render, more than in step, so the offset "
         "comes back by 0.5 ms",
         2000, 54100 + 256, 32747 + 22050 - 22, 0, 0},
        {"the render further ahead than the look-ahead allows: late, at once", 2500, 77400, 77400, 0, 1},
        {"sent with the late one (0.5 ms after): at once after it", 2500.5, 77400, 77400 + 22, 0, 1},
        {"the next after them: the clock starts again", 3000, 99300, 99300 + LookAhead, 0, 1},
        {"the render fell 1000 frames behind its line: a dropout, the clock starts again", 3500, 120350,
         120350 + LookAhead, 1, 1},
        {"500 ms later, from the new start", 4000, 142400, 120350 + LookAhead + 22050, 1, 1},
    };
    SynthClock clock(Rate, Period);
    for (const Sent &row : run) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(clock.frameFor(at(row.milliseconds), row.rendered), row.frame);
        EXPECT_GE(row.frame, row.rendered);
        EXPECT_EQ(clock.dropouts(), row.dropouts);
        EXPECT_EQ(clock.lateMessages(), row.late);
    }
}

TEST(SynthClock, FollowsASynthClockThatRunsFastOrSlowWithoutLosingAStep)
{
    // The synth's frames 800 parts per million off the steady clock (as through a private
    // PulseAudio daemon here), rendered a period at a time: 400 messages 500 ms apart, each step
    // within 0.5 ms of 500 ms, none late and no dropout seen; a strictly constant offset runs out
    // of its look-ahead within 12 s and jumps by it.
    for (const double rate : {1.0008, 0.9992, 1.00015, 1.0}) {
        SynthClock clock(Rate, Period);
        std::int64_t previous = 0;
        int moved = 0;
        for (int k = 0; k < 400; ++k) {
            const auto line = static_cast<std::int64_t>(10000 + 22050.0 * k * rate);
            const std::int64_t rendered = (line / Period + 1) * Period; // up to a period ahead of its line
            const std::int64_t frame = clock.frameFor(at(1000 + 500.0 * k), rendered);
            if (k > 0) {
                ASSERT_LE(std::abs(frame - previous - 22050), 22) << "step " << k << " at " << rate;
                moved += frame - previous != 22050 ? 1 : 0;
            }
            previous = frame;
        }
        EXPECT_EQ(clock.lateMessages(), 0) << rate;
        EXPECT_EQ(clock.dropouts(), 0) << rate;
        // With the clocks in step, the offset settles in the middle of the render's steps
        // within a few steps and then hardly moves.
        if (rate == 1.0) {
            EXPECT_LT(moved, 10);
        }
    }
}

TEST(SynthClock, StartsAgainWhenTheOutputDoesAndNeverPutsAMessageBeforeAnEarlierOne)
{
    SynthClock clock(Rate, Period);
    // The opener's "all notes off" before any note: at once, and the clock not started by it.
    EXPECT_EQ(clock.frameNow(4000), 4000);
    EXPECT_FALSE(clock.started());
    EXPECT_EQ(clock.frameFor(at(1000), 5000), 5000 + LookAhead);
    EXPECT_EQ(clock.frameNow(5100), 5000 + LookAhead); // never before a message sent earlier
    EXPECT_TRUE(clock.started());
    // The output stood still for 10 s and starts again: its frames took up where they were.
    clock.restart();
    EXPECT_EQ(clock.frameFor(at(11000), 5500), 5500 + LookAhead);
    EXPECT_EQ(clock.dropouts(), 0); // standing still while stopped is no dropout

    // A dropout seen with a message sent just after another: the clock starts again lower
    // than the message before, which keeps its place ahead of this one.
    SynthClock second(Rate, Period);
    EXPECT_EQ(second.frameFor(at(1000), 10000), 10697);
    EXPECT_EQ(second.frameFor(at(1010), 10141), 10697 + 441);
    EXPECT_EQ(second.frameFor(at(1020), 10141), 10697 + 441); // its own start: 10141 + 697
    EXPECT_EQ(second.dropouts(), 1);
}

TEST(SynthClock, SeesADropoutBetweenMessages)
{
    SynthClock clock(Rate, Period);
    EXPECT_FALSE(clock.observe(at(900), 0)); // not started: nothing to compare with
    clock.frameFor(at(1000), 10000);
    EXPECT_FALSE(clock.observe(at(1250), 10000 + 11025 - Period)); // within its period
    EXPECT_TRUE(clock.observe(at(1500), 10000 + 22050 - 1000));
    EXPECT_EQ(clock.dropouts(), 1);
    // The next message starts the clock again from what is rendered.
    EXPECT_EQ(clock.frameFor(at(1600), 36000), 36000 + LookAhead);
}

TEST(SynthClock, NamesTheSequencerTickThatReachesTheFrameBlock)
{
    struct Row {
        std::int64_t frame;
        std::uint32_t tick;
    };
    // A frame is applied at the first block (64 frames) starting at or after it; the tick is
    // the milliseconds of that block's start, truncated.
    for (const Row &row : std::vector<Row>{{0, 0}, {1, 1}, {64, 1}, {65, 2}, {128, 2}, {129, 4}, {44100, 1001},
                                           {44160, 1001}, {-5, 0}})
        EXPECT_EQ(SynthClock::tickFor(row.frame, Rate), row.tick) << row.frame;
    // Every block reaches a tick of its own (a block lasts more than a millisecond), so an
    // event at a block's tick is not applied at the block before.
    for (std::int64_t block = 64; block < 10 * 44100; block += 64)
        ASSERT_LT(SynthClock::tickFor(block - 64, Rate), SynthClock::tickFor(block, Rate)) << block;
    EXPECT_EQ(SynthClock::framesAt(1000, Rate), 44100);
    EXPECT_EQ(SynthClock::tickFor(1, 48000), 1u);
}

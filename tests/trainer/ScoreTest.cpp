// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RandomSource.h"
#include "trainer/Score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace accords;

namespace {

// Drives the score the way the question cycle does: ask, then judge or give up.
class Series {
public:
    // The chord count is set after clearScore, so the helper does not depend on what clearScore
    // does to that field.
    Series()
    {
        clearScore(state);
        state.ChordTypeCount = 8;
    }
    // Times in seconds; the monotonic reading goes with the time of day unless given.
    void ask(double atSeconds, double steady = -1)
    {
        // Stands in for the counting and time stamping that come before a press; no chord is
        // chosen or played here.
        ++state.QuestionCount;
        state.QuestionPending = true;
        state.QuestionStart = atSeconds;
        // A negative steady means "same as atSeconds", so a test that needs the two clocks to
        // differ passes both readings, and a real monotonic reading given here must be zero or
        // more.
        state.SteadyStart = steady < 0 ? atSeconds : steady;
    }
    // The end times, the count and the cleared pending flag are all in place before note() runs,
    // because note() works the mark and the reflection time out of the state as it finds it.
    NoteTexts correct(double atSeconds, double steady = -1)
    {
        state.QuestionEnd = atSeconds;
        state.SteadyEnd = steady < 0 ? atSeconds : steady;
        ++state.CorrectCount;
        state.QuestionPending = false;
        return note(state, '.');
    }
    // A wrong press leaves the question pending and sets no end time, so note() gives a new mark
    // but adds no reflection yet.
    NoteTexts wrong()
    {
        ++state.WrongCount;
        return note(state, '.');
    }
    // Ends the question as correct() does, but raises AbandonCount, which lowers the mark without
    // being a wrong press.
    NoteTexts abandon(double atSeconds)
    {
        state.QuestionEnd = atSeconds;
        state.SteadyEnd = atSeconds;
        ++state.AbandonCount;
        state.QuestionPending = false;
        return note(state, '.');
    }
    // Public, so that a test can load counters directly instead of playing a long series.
    TrainerState state;
};

// Before any press the mark and the mean time are captions with no value, which is different from
// a mark of 0.
TEST(Score, FreshSeriesShowsZerosAndNoMark)
{
    Series series;
    const ScorePanelTexts texts = afficheTexts(series.state, '.');
    EXPECT_EQ(texts.questions, "Questions: 0");
    EXPECT_EQ(texts.correct, "Justes : 0");
    EXPECT_EQ(texts.wrong, "Fausses : 0");
    EXPECT_EQ(texts.abandons, "Abandons : 0");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: ");
    EXPECT_EQ(texts.mark, "Note  :");
}

TEST(Score, FirstQuestionRightAfterFourSeconds)
{
    Series series;
    series.ask(100);
    EXPECT_EQ(afficheTexts(series.state, '.').questions, "Questions: 1");
    // Asking alone gives no mark: there is still no press or abandon to divide by.
    EXPECT_EQ(afficheTexts(series.state, '.').mark, "Note  :");
    const NoteTexts texts = series.correct(104);
    EXPECT_EQ(texts.mark, "Moyenne  : 20");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 4 sec.");
}

// The mark counts presses: 0 right of 1 gives 0, then 1 of 2 gives 10. The mean time counts
// questions: 9 s over one question stays 9, although it took two presses.
TEST(Score, WrongThenRightAfterNineSeconds)
{
    Series series;
    series.ask(0);
    NoteTexts texts = series.wrong();
    EXPECT_EQ(texts.mark, "Moyenne  : 0");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 0 sec.");
    texts = series.correct(9);
    EXPECT_EQ(texts.mark, "Moyenne  : 10");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 9 sec.");
}

// Two right out of three presses give 20 * 2 / 3 = 13.33, and 3 s plus 4 s over two questions give
// 3.5 s.
TEST(Score, TwoRightAndOneWrongGiveTheMarkAndMeanTime)
{
    Series series;
    series.ask(10);
    series.correct(13);
    series.ask(20);
    series.wrong();
    NoteTexts texts = series.correct(24);
    EXPECT_EQ(texts.mark, "Moyenne  : 13.33");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 3.5 sec.");
    // The first 16 characters are the caption and the five characters of the number, so this
    // compares the mark with a comma as its separator.
    EXPECT_EQ(note(series.state, ',').mark.substr(0, 16), "Moyenne  : 13,33");

    series.ask(30); // the next question shows the mark under its plain caption
    const ScorePanelTexts panel = afficheTexts(series.state, '.');
    EXPECT_EQ(panel.mark, "Note  :13.33");
    EXPECT_EQ(panel.meanTime, "Réflexion moy.: ");
}

// 7 right out of 25 presses is 5.6, but the text expected is 5.599: the stored value lies just
// under 5.6 and its digits are cut, not rounded.
TEST(Score, StoredMarkOfSevenOutOfTwentyFive)
{
    Series series;
    series.state.QuestionCount = 25;
    series.state.CorrectCount = 6;
    series.state.WrongCount = 18;
    series.ask(0);
    // ask() has raised the count to 26; this puts it back to 25, in step with the 7 right and 18
    // wrong presses that the mark is made from.
    --series.state.QuestionCount;
    EXPECT_EQ(series.correct(1).mark, "Moyenne  : 5.599");
}

// An abandon weighs in the mark like a wrong press, 0 right out of 1, and its 6 s enter the total
// as those of an answered question do.
TEST(Score, AbandonCountsIntoMarkAndMeanTime)
{
    Series series;
    series.ask(0);
    const NoteTexts texts = series.abandon(6);
    EXPECT_EQ(texts.mark, "Moyenne  : 0");
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 6 sec.");
    EXPECT_EQ(series.state.TotalReflection, 6);
}

// A question of 14 s by the monotonic clock, whatever the time of day did meanwhile.
struct ClockChangeCase {
    const char *what;
    double askedAt; // seconds since midnight
    // May be smaller than askedAt, when midnight passes or the clock is set back.
    double endedAt;
};

class ReflectionWhileTheClockMoves : public ::testing::TestWithParam<ClockChangeCase> {};

TEST_P(ReflectionWhileTheClockMoves, CountsTheTrueLength)
{
    const ClockChangeCase &c = GetParam();
    Series series;
    // The monotonic readings are 5000 and 5014 in every case, so a result other than 14 means that
    // the time of day was used.
    series.ask(c.askedAt, 5000);
    const NoteTexts texts = series.correct(c.endedAt, 5014);
    EXPECT_EQ(series.state.TotalReflection, 14) << c.what;
    EXPECT_EQ(texts.meanTime, "Réflexion moy.: 14 sec.") << c.what;
}

// By the time of day alone, the differences would be 14, -86386, -3586, 3614 and 82814 s. In the
// last case the question ends at 24 s past midnight, which a clock set back one hour shows as
// 82824.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReflectionWhileTheClockMoves,
    ::testing::Values(ClockChangeCase{"plain question", 36000, 36014},
                      ClockChangeCase{"across midnight", 23 * 3600 + 59 * 60 + 50, 4},
                      ClockChangeCase{"clock set back 1 h", 36000, 36014 - 3600},
                      ClockChangeCase{"clock set forward 1 h", 36000, 36014 + 3600},
                      ClockChangeCase{"set back across midnight", 10, 86400 - 3600 + 24}));

// 246 s already stored plus this question's 1 s make 247, and over 2 questions 123.5. The text
// keeps four characters, so the separator is left at the end: "123.".
TEST(Score, MeanTimeIsCutWithItsSeparatorLast)
{
    Series series;
    series.state.TotalReflection = 246;
    series.ask(0);
    // Set after ask(), which raises the count by one and would otherwise make it 3.
    series.state.QuestionCount = 2;
    series.state.CorrectCount = 0;
    series.state.QuestionPending = false;
    series.state.QuestionEnd = 1;
    series.state.SteadyEnd = 1;
    series.state.CorrectCount = 1;
    EXPECT_EQ(note(series.state, '.').meanTime, "Réflexion moy.: 123. sec.");
}

TEST(Permute, FillsAPermutationFromDifferentConsecutiveStarts)
{
    for (int n : {8, 12, 24, 28, 36, 40}) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            // Seeded like the generator given to permute below, so both produce the same draws and
            // the starts that permute uses are known here.
            RandomSource drawn(seed);
            const std::vector<int> starts = shuffleStarts(n, drawn);
            ASSERT_EQ(static_cast<int>(starts.size()), n);
            for (int k = 0; k < n; ++k) {
                ASSERT_GE(starts[k], 1);
                ASSERT_LE(starts[k], n);
                if (k > 0) {
                    ASSERT_NE(starts[k], starts[k - 1]) << "n " << n << " seed " << seed;
                }
            }

            TrainerState state;
            // A position other than 1, to show that permute itself puts it back to the beginning.
            state.ShufflePos = 7;
            RandomSource random(seed);
            permute(state, n, random);

            // Slots are numbered from 1, so the order lies in 1 to n. Once sorted it must read 1,
            // 2, ..., n, which rules out a missing or repeated type.
            std::vector<int> order(state.ShuffleOrder.begin() + 1, state.ShuffleOrder.begin() + 1 + n);
            std::sort(order.begin(), order.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(order[i], i + 1) << "n " << n << " seed " << seed;
            for (int position = n + 1; position <= MaxChordTypes; ++position)
                ASSERT_EQ(state.ShuffleOrder[position], EmptySlot);
            EXPECT_EQ(state.ShufflePos, 1);

            // permute took exactly those draws, and each type sits at its start slot
            // unless an earlier type had taken it.
            EXPECT_EQ(random.uniform(1, 1 << 30), drawn.uniform(1, 1 << 30));
            // starts is indexed from 0 while types count from 1, hence k - 1 for type k.
            for (int k = 1; k <= n; ++k)
                ASSERT_LE(state.ShuffleOrder[starts[k - 1]], k) << "n " << n << " seed " << seed;
        }
    }
}

// Eight types have 40320 orders, so 50 seeds should seldom collide; the bound of 40 leaves room
// for a few that do.
TEST(Permute, DifferentSeedsGiveDifferentOrders)
{
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        TrainerState state;
        RandomSource random(seed);
        permute(state, 8, random);
        orders.insert(std::vector<int>(state.ShuffleOrder.begin() + 1, state.ShuffleOrder.begin() + 9));
    }
    EXPECT_GT(orders.size(), 40u);
}

TEST(Permute, ProbesLinearlyFromTheStartWithWrap)
{
    // With n = 2 and starts 2 then 1: type 1 lands in slot 2, type 2 in slot 1.
    // A generator that yields exactly those starts is found by trying seeds.
    for (std::uint32_t seed = 1; seed < 1000; ++seed) {
        RandomSource probe(seed);
        const int first = probe.uniform(1, 3);
        if (first != 3)
            continue;
        // Repeats the rule of the starts: a draw equal to the previous start is drawn again.
        // Leaving this out would put probe out of step with permute's generator.
        int second = probe.uniform(1, 3);
        while (second == 3)
            second = probe.uniform(1, 3);
        int third = probe.uniform(1, 3);
        while (third == second)
            third = probe.uniform(1, 3);
        TrainerState state;
        RandomSource random(seed);
        permute(state, 3, random);
        // Type 1 at slot 3; type 2 at its start (free); type 3 probes on from its start, wrapping.
        EXPECT_EQ(state.ShuffleOrder[3], 1);
        EXPECT_EQ(state.ShuffleOrder[second], 2);
        // Walks the slots as permute must. With starts 3, 1, 3, type 3 finds slot 3 taken, wraps
        // to 1, finds it taken too and lands in 2.
        int expected = third;
        while (expected == 3 || expected == second)
            expected = expected == 3 ? 1 : expected + 1;
        EXPECT_EQ(state.ShuffleOrder[expected], 3);
        return;
    }
    FAIL() << "no seed starts at slot 3";
}

// 45 to 64 inclusive is 20 values, and 2000 draws give about 100 of each, so a missing end would
// show in the size of the set.
TEST(RandomSource, UniformStaysInItsClosedRangeAndReachesBothEnds)
{
    RandomSource random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.uniform(45, 64);
        ASSERT_GE(value, 45);
        ASSERT_LE(value, 64);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 20u);
}

} // namespace

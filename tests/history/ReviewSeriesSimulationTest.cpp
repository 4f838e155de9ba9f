// SPDX-License-Identifier: GPL-3.0-or-later
// Whole review series, simulated with a seed: a learner who missed one chord type in all of
// its questions starts a review; the recorder writes every answer to a real store, and each
// round is drawn from the history as it then is, as the trainer draws it. The stores live
// in memory (/dev/shm) where the system has it: the simulation writes some 30,000 answers
// and closes 240 stores, and on a disk most of its time went in waiting for their flushes.

#include "HistoryTestSupport.h"

#include "base/RandomSource.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/queries/ReviewEvidenceQuery.h"
#include "trainer/TrainerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

using namespace accords;
using namespace accords::testhistory;

namespace {

// A temporary folder in the memory file system when there is one, otherwise in the
// temporary folder; removed with its content.
class MemoryFolder {
public:
    MemoryFolder()
    {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / "accords-simulation-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed in " + base.string());
        m_path = pattern;
    }
    ~MemoryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    MemoryFolder(const MemoryFolder &) = delete;
    MemoryFolder &operator=(const MemoryFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

constexpr int Types = 8;    // category 1
constexpr int Confused = 4; // the type the learner misses

// How the learner answers in the review: whether the confused type is still missed, and
// how long a right answer takes (the series before: 800 to 3000 ms).
struct Learner {
    bool stillMissesIt = false;
    int fastestMs = 800;
    int slowestMs = 3000;
};

// How often each type was asked in the review's questions [0, 40) and [40, 80).
struct ReviewCounts {
    std::array<int, Types + 1> first{};
    std::array<int, Types + 1> second{};
};

class SimulatedLearner {
public:
    explicit SimulatedLearner(std::uint32_t seed) : m_random(seed)
    {
        m_state.Category = 1;
        m_state.ChordTypeCount = Types;
        m_state.PositionMode = 1;
        m_state.Arpeggiated = true;
    }

    // 40 questions in shuffled rounds: the confused type taken three times for others
    // before the right press, the others right at the first press.
    void practise()
    {
        for (int round = 0; round < 5; ++round) {
            std::array<int, Types> order{};
            for (int k = 0; k < Types; ++k)
                order[static_cast<std::size_t>(k)] = k + 1;
            for (int k = Types - 1; k > 0; --k)
                std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(m_random.uniform(0, k))]);
            for (int type : order) {
                ask(type);
                answer(type, type == Confused, {});
            }
        }
        m_recorder.seriesFinished(m_state);
    }

    // A review series of `questions`, its rounds drawn as the trainer draws them: the first
    // when it starts, the next as soon as the last question of a round has been asked.
    ReviewCounts review(int questions, const Learner &learner)
    {
        m_recorder.setReview(true);
        m_state.QuestionCount = 0;
        std::vector<int> round = drawReviewRound(m_store, Category::Triads, Types, 0, m_random);
        EXPECT_EQ(round.size(), static_cast<std::size_t>(Types));
        ReviewCounts counts;
        for (int i = 0; i < questions; ++i) {
            const int type = round[static_cast<std::size_t>(i % Types)];
            ask(type);
            if (i % Types == Types - 1)
                round = drawReviewRound(m_store, Category::Triads, Types, type, m_random);
            ++(i < 40 ? counts.first : counts.second)[static_cast<std::size_t>(type)];
            answer(type, type == Confused && learner.stillMissesIt, learner);
        }
        m_recorder.seriesFinished(m_state);
        return counts;
    }

private:
    void ask(int type)
    {
        ++m_state.QuestionCount;
        m_state.AskedChord = type;
        m_state.ChordNotes = "485255";
        m_state.QuestionPending = true;
        m_recorder.questionAsked(m_state);
    }

    void answer(int type, bool missed, const Learner &learner)
    {
        if (missed) {
            // Three wrong presses on three other types.
            std::array<int, Types - 1> others{};
            for (int k = 1, n = 0; k <= Types; ++k) {
                if (k != type)
                    others[static_cast<std::size_t>(n++)] = k;
            }
            for (int k = 0; k < 3; ++k) {
                std::swap(others[static_cast<std::size_t>(k)],
                          others[static_cast<std::size_t>(m_random.uniform(k, Types - 2))]);
                press(others[static_cast<std::size_t>(k)], 1000);
            }
        }
        press(type, m_random.uniform(learner.fastestMs, learner.slowestMs));
        m_utc += 2000;
    }

    void press(int cell, int afterMs)
    {
        m_monotonic += afterMs;
        m_utc += afterMs;
        m_state.ClickedCell = cell;
        if (cell == m_state.AskedChord)
            m_state.QuestionPending = false;
        m_recorder.pressJudged(m_state);
    }

    MemoryFolder m_folder;
    HistoryStore m_store{m_folder.path() / "history.sqlite", March14, nullptr};
    std::int64_t m_utc = March14;
    std::int64_t m_monotonic = 0;
    HistoryRecorder m_recorder{m_store, {[this] { return m_utc; }, [this] { return m_monotonic; }}};
    TrainerState m_state;
    RandomSource m_random;
};

struct Shares {
    double confused = 0;   // mean times asked per series
    double othersMean = 0; // mean times asked per series and other type
};

Shares sharesOf(const std::vector<std::array<int, Types + 1>> &series)
{
    Shares s;
    for (const auto &counts : series) {
        s.confused += counts[Confused];
        for (int type = 1; type <= Types; ++type)
            s.othersMean += type == Confused ? 0 : counts[static_cast<std::size_t>(type)];
    }
    s.confused /= static_cast<double>(series.size());
    s.othersMean /= static_cast<double>(series.size()) * (Types - 1);
    return s;
}

struct SimulationCase {
    const char *what;
    Learner learner;
};

class ReviewSeriesSimulation : public ::testing::TestWithParam<SimulationCase> {};

// The rule: one type missed in all of its last five questions, the others right at once:
// the first 40 questions of the review ask it at least twice as often as the mean of the
// others, and it keeps its pull until it is answered right.
TEST_P(ReviewSeriesSimulation, AsksTheConfusedTypeAtLeastTwiceAsOftenAndLetsGoOnlyAsItIsAnsweredRight)
{
    // Counts and weights only, no number texts: the comma locales' runs have nothing more
    // to find here, and the simulation is the program's longest core test.
    if (std::getenv("ACCORDS_PROCESS_LOCALE") != nullptr)
        GTEST_SKIP() << "counts only: run once, in the C locale";
    const SimulationCase &c = GetParam();
    constexpr int Series = 60;
    std::vector<std::array<int, Types + 1>> first;
    std::vector<std::array<int, Types + 1>> second;
    for (std::uint32_t seed = 1; seed <= Series; ++seed) {
        SimulatedLearner learner(seed);
        learner.practise();
        const ReviewCounts counts = learner.review(80, c.learner);
        first.push_back(counts.first);
        second.push_back(counts.second);
    }
    const Shares early = sharesOf(first);
    const Shares late = sharesOf(second);
    std::printf("%s: questions 1-40: type %d %.2f, others %.2f (x%.2f); 41-80: %.2f, others %.2f\n", c.what,
                Confused, early.confused, early.othersMean, early.confused / early.othersMean, late.confused,
                late.othersMean);
    EXPECT_GE(early.confused, 2 * early.othersMean) << c.what;
    if (c.learner.stillMissesIt)
        EXPECT_GT(late.confused, 0.9 * early.confused) << c.what << ": missed still, it keeps its pull";
    else
        EXPECT_LT(late.confused, 0.6 * early.confused) << c.what << ": answered right, its pull fades";
}

INSTANTIATE_TEST_SUITE_P(
    Learners, ReviewSeriesSimulation,
    ::testing::Values(SimulationCase{"answers right as fast as before", {false, 800, 3000}},
                      SimulationCase{"answers right, much faster than before", {false, 100, 300}},
                      SimulationCase{"answers right, slower than before", {false, 2000, 5000}},
                      SimulationCase{"still misses it", {true, 800, 3000}}));

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// FSRS-6, the Free Spaced Repetition Scheduler's memory model, for answers graded pass/fail:
// a cell's memory is its stability (days until its retrievability falls to 0.90) and its
// difficulty (1 .. 10); each review moves both, by the time since the last review in whole
// days and by the grade. Reviews on the same day follow the short-term rule. The default
// parameters w0 .. w20 and the rounding to 8 decimals are those of ts-fsrs 5.4.2, the
// reference implementation, whose figures the tests compare with ours (to 1e-6).
#pragma once

#include <array>
#include <cstdint>

namespace accords {

// Only two of FSRS's four grades occur here: a missed question is Again, a right one Good.
enum class FsrsGrade { Again = 1, Good = 3 };

struct FsrsMemory {
    double stability = 0;  // days, 0.001 .. 36500
    double difficulty = 0; // 1 .. 10

    bool operator==(const FsrsMemory &) const = default;
};

class Fsrs {
public:
    // FSRS-6's published defaults (ts-fsrs 5.4.2, default_w).
    static constexpr std::array<double, 21> DefaultWeights = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double DesiredRetention = 0.90;
    static constexpr int MaximumInterval = 36500; // days

    Fsrs();

    // The memory after the first review.
    FsrsMemory first(FsrsGrade grade) const;
    // The memory after a review `elapsedDays` (>= 0) calendar days after the last one.
    FsrsMemory next(const FsrsMemory &memory, std::int64_t elapsedDays, FsrsGrade grade) const;
    // The probability of recall `elapsedDays` (>= 0) after a review that left `stability`.
    double retrievability(std::int64_t elapsedDays, double stability) const;
    // The days from a review until the retrievability falls to the desired retention,
    // 1 .. MaximumInterval.
    int interval(double stability) const;

private:
    double initialDifficulty(int grade) const;
    double nextDifficulty(double difficulty, int grade) const;
    double recallStability(const FsrsMemory &memory, double retrievability) const;
    double forgetStability(const FsrsMemory &memory, double retrievability) const;
    double shortTermStability(double stability, int grade) const;

    std::array<double, 21> m_w = DefaultWeights;
    double m_decay;           // -w20
    double m_factor;          // 0.9^(1 / decay) - 1: R(S, S) = 0.9
    double m_intervalPerStability;
};

} // namespace accords

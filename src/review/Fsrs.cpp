// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace accords {

namespace {

constexpr double MinimumStability = 0.001;
constexpr double MaximumStability = 36500;

// The reference rounds its intermediate results to 8 decimals, half upwards; so do we, at
// the same steps, so that long sequences do not drift apart.
double round8(double value)
{
    return std::floor(value * 1e8 + 0.5) / 1e8;
}

} // namespace

Fsrs::Fsrs()
    : m_decay(-m_w[20]),
      m_factor(round8(std::exp(std::log(0.9) / m_decay) - 1)),
      m_intervalPerStability(round8((std::pow(DesiredRetention, 1 / m_decay) - 1) / m_factor))
{
}

double Fsrs::initialDifficulty(int grade) const
{
    return round8(m_w[4] - std::exp((grade - 1) * m_w[5]) + 1);
}

FsrsMemory Fsrs::first(FsrsGrade grade) const
{
    const int g = static_cast<int>(grade);
    return {std::max(m_w[g - 1], 0.1), std::clamp(initialDifficulty(g), 1.0, 10.0)};
}

double Fsrs::nextDifficulty(double difficulty, int grade) const
{
    // Linear damping: the nearer 10, the less a miss adds; then a pull towards the
    // difficulty of an easy first answer.
    const double change = -m_w[6] * (grade - 3);
    const double damped = difficulty + round8(change * (10 - difficulty) / 9);
    return std::clamp(round8(m_w[7] * initialDifficulty(4) + (1 - m_w[7]) * damped), 1.0, 10.0);
}

double Fsrs::recallStability(const FsrsMemory &memory, double retrievability) const
{
    const double s = memory.stability;
    const double growth = std::exp(m_w[8]) * (11 - memory.difficulty) * std::pow(s, -m_w[9])
        * (std::exp((1 - retrievability) * m_w[10]) - 1);
    return round8(std::clamp(s * (1 + growth), MinimumStability, MaximumStability));
}

double Fsrs::forgetStability(const FsrsMemory &memory, double retrievability) const
{
    const double s = memory.stability;
    const double afterFail = round8(std::clamp(m_w[11] * std::pow(memory.difficulty, -m_w[12])
                                                   * (std::pow(s + 1, m_w[13]) - 1)
                                                   * std::exp((1 - retrievability) * m_w[14]),
                                               MinimumStability, MaximumStability));
    // Never above the stability the short-term rule would leave after a miss.
    const double shortTermFloor = round8(s / std::exp(m_w[17] * m_w[18]));
    return std::min(std::max(shortTermFloor, MinimumStability), afterFail);
}

double Fsrs::shortTermStability(double stability, int grade) const
{
    double growth = std::pow(stability, -m_w[19]) * std::exp(m_w[17] * (grade - 3 + m_w[18]));
    if (grade >= 2)
        growth = std::max(growth, 1.0); // a right answer never lowers the stability
    return round8(std::clamp(stability * growth, MinimumStability, MaximumStability));
}

FsrsMemory Fsrs::next(const FsrsMemory &memory, std::int64_t elapsedDays, FsrsGrade grade) const
{
    const int g = static_cast<int>(grade);
    double stability = 0;
    if (elapsedDays <= 0)
        stability = shortTermStability(memory.stability, g);
    else if (grade == FsrsGrade::Again)
        stability = forgetStability(memory, retrievability(elapsedDays, memory.stability));
    else
        stability = recallStability(memory, retrievability(elapsedDays, memory.stability));
    return {stability, nextDifficulty(memory.difficulty, g)};
}

double Fsrs::retrievability(std::int64_t elapsedDays, double stability) const
{
    const double t = static_cast<double>(std::max<std::int64_t>(elapsedDays, 0));
    return round8(std::pow(1 + m_factor * t / stability, m_decay));
}

int Fsrs::interval(double stability) const
{
    const double days = std::floor(stability * m_intervalPerStability + 0.5);
    return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(MaximumInterval)));
}

} // namespace accords

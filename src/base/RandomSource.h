// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace accords {

// The program's one pseudo-random generator. The uniform draw is written on the raw
// engine output so that a seed gives the same draws with every standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}

    // A uniform integer from low to high, both included.
    int uniform(int low, int high);

    static std::uint32_t seedFromClock();

private:
    std::mt19937 m_engine;
};

} // namespace accords

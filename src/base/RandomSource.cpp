// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RandomSource.h"

#include <chrono>

namespace accords {

int RandomSource::uniform(int low, int high)
{
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    constexpr std::uint64_t outputs = std::uint64_t{1} << 32; // mt19937 gives 32-bit words
    // Reject the top partial block so that every value keeps the same share of outputs.
    const std::uint64_t limit = outputs - outputs % range;
    std::uint64_t raw = 0;
    do {
        raw = m_engine();
    } while (raw >= limit);
    return static_cast<int>(low + static_cast<std::int64_t>(raw % range));
}

std::uint32_t RandomSource::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

} // namespace accords

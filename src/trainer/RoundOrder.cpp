// SPDX-License-Identifier: GPL-3.0-or-later
// The full trainer's order of a round: every type once, drawn anew each round, never opening on the type the last round ended with.
#include "trainer/RoundOrder.h"

#include <utility>

namespace accords {

std::vector<int> drawRoundOrder(const std::vector<int> &types, int previousLast, RandomSource &random)
{
    std::vector<int> order = types;
    const int n = static_cast<int>(order.size());
    // Fisher and Yates, on the program's own uniform draws.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.uniform(0, i))]);
    // An order opening on the last type heard trades its first place with any other: every
    // order that does not open on it stays equally likely.
    if (n >= 2 && order.front() == previousLast)
        std::swap(order.front(), order[static_cast<std::size_t>(random.uniform(1, n - 1))]);
    return order;
}

} // namespace accords

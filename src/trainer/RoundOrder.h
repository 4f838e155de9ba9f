// SPDX-License-Identifier: GPL-3.0-or-later
// The full trainer's order of a round: every type once, drawn anew each round, never opening on the type the last round ended with.
#pragma once

#include "base/RandomSource.h"

#include <vector>

namespace accords {

// The chord types `types` in a new random order, every order equally likely among those whose
// first type is not `previousLast` (the last type asked in the round before; 0 for none).
// With a single type, that type.
std::vector<int> drawRoundOrder(const std::vector<int> &types, int previousLast, RandomSource &random);

} // namespace accords

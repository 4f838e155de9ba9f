// SPDX-License-Identifier: GPL-3.0-or-later
// The rows that the history keeps of the progression last asked: one a chord, whatever became of it.
#pragma once

#include "history/ProgressionHistory.h"
#include "trainer/progression/ProgressionExercise.h"

#include <vector>

namespace accords {

std::vector<ProgressionChordRow> progressionHistoryRows(const ProgressionExercise &exercise);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The row that the history keeps of one chord of the progression last asked, whatever became of it.
#pragma once

#include "history/progression/ProgressionHistory.h"
#include "trainer/progression/ProgressionExercise.h"

namespace accords {

// slot: 0-based, within exercise.chordSlots().
ProgressionChordRow progressionHistoryRow(const ProgressionExercise &exercise, int slot);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of one cell of the answer grid (a chord type) across days: its FSRS state after
// the questions that asked it, with the days of its first and last review. Days are local
// calendar days numbered from 1970-01-01 (history/LocalDay.h gives today's).
#pragma once

#include "review/Fsrs.h"

#include <array>
#include <cstdint>

namespace accords {

inline constexpr int MemoryCellCount = 40; // the cells of the grid, chord types 1 .. 40

struct CellMemory {
    int reviews = 0; // questions that asked it and were answered or given up; 0: never asked
    FsrsMemory memory;
    std::int64_t firstDay = 0;
    std::int64_t lastDay = 0;

    bool operator==(const CellMemory &) const = default;
};

// cells[k] is chord type k + 1.
using CellMemories = std::array<CellMemory, MemoryCellCount>;

// The memory after a question asked on `day`: right at the first press (Good) or missed, a
// wrong first press or a give-up (Again). A day before the last review counts as the same day.
CellMemory afterReview(const CellMemory &cell, std::int64_t day, bool right);
// The day its retrievability falls to 0.90: the last review's day plus FSRS's interval.
// Meaningless for a cell never asked.
std::int64_t dueDay(const CellMemory &cell);
// Its probability of recall on `day` (0 for a cell never asked).
double retrievabilityOn(const CellMemory &cell, std::int64_t day);

} // namespace accords

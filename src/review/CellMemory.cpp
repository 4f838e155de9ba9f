// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/CellMemory.h"

#include <algorithm>

namespace accords {

namespace {

// One FSRS model, built at first use and shared by the functions below, does the arithmetic on a
// cell's memory. afterReview returns an updated copy, whose stability and last day the other two
// then read.
const Fsrs &model()
{
    static const Fsrs fsrs;
    return fsrs;
}

} // namespace

CellMemory afterReview(const CellMemory &cell, std::int64_t day, bool right)
{
    const FsrsGrade grade = right ? FsrsGrade::Good : FsrsGrade::Again;
    CellMemory next = cell;
    if (cell.reviews == 0) {
        next.memory = model().first(grade);
        next.firstDay = day;
        next.lastDay = day;
    } else {
        // Elapsed days never go negative: with a last review on day 100, a review on day 98 counts
        // 0 days and lastDay stays 100.
        next.memory = model().next(cell.memory, std::max<std::int64_t>(day - cell.lastDay, 0), grade);
        next.lastDay = std::max(day, cell.lastDay);
    }
    ++next.reviews;
    return next;
}

std::int64_t dueDay(const CellMemory &cell)
{
    return cell.lastDay + model().interval(cell.memory.stability);
}

double retrievabilityOn(const CellMemory &cell, std::int64_t day)
{
    if (cell.reviews == 0)
        return 0;
    return model().retrievability(std::max<std::int64_t>(day - cell.lastDay, 0), cell.memory.stability);
}

} // namespace accords

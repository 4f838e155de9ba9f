// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accords::testhistory {

// 2024-03-14 14:07:42 UTC
constexpr std::int64_t March14 = 1710425262000;
constexpr std::int64_t Day = 24LL * 3600 * 1000;

// Presses are 700 ms apart, counted from the question: cells {6, 3} are pressed at 700 and 1400
// ms, and empty cells leave no press. The reflection time is stored as given, not derived from the
// presses, so the two may disagree.
inline QuestionRecord question(std::int64_t askedAt, int askedType, std::vector<int> cells, Outcome outcome,
                               std::optional<std::int64_t> reflectionMs, HistorySettings settings = {})
{
    QuestionRecord q;
    q.askedAtUtcMs = askedAt;
    q.settings = settings;
    q.askedType = askedType;
    q.chordNotes = "485255";
    std::int64_t at = 0;
    for (const int cell : cells)
        q.presses.push_back({cell, at += 700});
    q.outcome = outcome;
    q.reflectionMs = reflectionMs;
    return q;
}

// The counts and the mean are stored as passed, with nothing computed from questions; an omitted
// mark stays empty rather than zero.
inline SeriesRecord seriesAt(std::int64_t startedAt, HistorySettings settings = {}, std::optional<double> mark = {},
                             int questions = 0, double meanSeconds = 0)
{
    SeriesRecord s;
    s.startedAtUtcMs = startedAt;
    s.settings = settings;
    s.mark = mark;
    s.questionCount = questions;
    s.meanReflectionSeconds = meanSeconds;
    return s;
}

} // namespace accords::testhistory

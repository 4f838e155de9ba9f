// SPDX-License-Identifier: GPL-3.0-or-later
// The reviews that the "Prévisions" weigh (review/MemoryForecast.h), replayed from the whole
// history: each grid cell's questions and each chord in a key's progression chords and
// dictation measures, graded as their memories are.
#pragma once

#include "review/MemoryForecast.h"

#include <filesystem>
#include <vector>

struct sqlite3;

namespace accords {

// The forecasts of every review made a day or more after its item's last one; the read's
// SQLite result code in `result` when given.
std::vector<ForecastReview> forecastReviews(sqlite3 *connection, int *result = nullptr);
// The same through a read-only connection of its own to `file`, for a thread other than the
// window's (a second or so at a million answers); none when the file cannot be read.
std::vector<ForecastReview> readForecastReviews(const std::filesystem::path &file);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Clock.h"
#include "base/RegionalSettings.h"
#include "history/queries/HistoryQueries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace accords {

// The local date and time of an instant (milliseconds since 1970-01-01 00:00 UTC).
using LocalTimeOf = std::function<LocalDateTime(std::int64_t utcMs)>;

// The machine's own time zone.
LocalDateTime systemLocalTime(std::int64_t utcMs);

// The answers as CSV for a spreadsheet of the user's region: UTF-8 opened by a byte-order
// mark, a header row, one answer a row, fields separated by semicolons and quoted when they
// hold one, a quote or a line end, rows ended by CR LF. The local date and time in two
// columns in the user's forms, the settings in words as the statistics window shows them,
// the instrument as the instrument dialog lists it, times in seconds with the user's
// decimal separator, presses and notes as numbers separated by blanks.
std::string historyCsv(const std::vector<AnswerRow> &answers, const RegionalSettings &regional,
                       const LocalTimeOf &localTime = systemLocalTime);

} // namespace accords

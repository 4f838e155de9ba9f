// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryQueries.h"

#include <string>
#include <vector>

namespace accords {

// The answers as CSV for a spreadsheet: UTF-8, a header row, one answer a row, fields
// separated by commas, quoted when they hold a comma, a quote or a line end, rows ended by
// CR LF. Instants in ISO 8601 UTC; cells and notes as numbers separated by blanks.
std::string historyCsv(const std::vector<AnswerRow> &answers);

} // namespace accords

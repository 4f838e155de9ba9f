// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Clock.h"
#include "base/RegionalSettings.h"
#include "trainer/TrainerState.h"

#include <string>

namespace accords {

// The results-log line of the series in `state`, written at `time`. UTF-8.
// The series must have at least one question.
std::string recordLine(const TrainerState &state, const LocalDateTime &time, const RegionalSettings &settings);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Clock.h"
#include "base/RegionalSettings.h"

#include <string>

namespace accords {

// The date in the short date form, then, unless the time is exactly 00:00:00
// (milliseconds are not looked at), one blank and the time in the long time form. UTF-8.
std::string dateTimeText(const LocalDateTime &time, const RegionalSettings &settings);

// The date alone, in the short date form.
std::string shortDateText(const LocalDateTime &time, const std::string &shortDateFormat);

// The time alone, in the long time form.
std::string longTimeText(const LocalDateTime &time, const RegionalSettings &settings);

} // namespace accords

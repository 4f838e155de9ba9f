// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RegionalSettings.h"

#include <string>

namespace accords {

// The user's regional settings from the locale environment: the decimal separator from
// LC_ALL, else LC_NUMERIC, else LANG; the date and time forms from LC_ALL, else LC_TIME,
// else LANG. No variable set, "C" or "POSIX" give the C locale's forms
// (MM/dd/yy, HH:mm:ss, '.'). Read once at start.
RegionalSettings regionalSettingsFromLocale();

// The same from locale names such as "fr_FR.UTF-8" or "de_DE@euro"; the names need not
// be generated on this machine.
RegionalSettings regionalSettingsFromLocaleNames(const std::string &numericLocale, const std::string &timeLocale);

} // namespace accords

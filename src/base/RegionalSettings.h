// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace accords {

// The user's regional formats as the results log needs them: the decimal separator of
// real numbers, the short date form and the long time form.
struct RegionalSettings {
    char decimalSeparator = '.';

    // Windows-style short date pattern: d (day), dd (two-digit day), M, MM (month),
    // y, yy (year without century), yyyy (full year); anything else is copied as it is,
    // and text between single quotes is copied without its quotes.
    std::string shortDateFormat = "dd/MM/yyyy";

    // Long time form: hour, separator, two-digit minutes, separator, two-digit seconds.
    bool hourLeadingZero = true;
    char timeSeparator = ':';
    bool twelveHourClock = false;
    std::string amDesignator = "AM"; // UTF-8, for hours 0 to 11 on a 12-hour clock
    std::string pmDesignator = "PM"; // UTF-8, for hours 12 to 23
    bool designatorFirst = false;    // the designator stands before the time

    // Fixed sets for tests: France (dd/MM/yyyy, 24 h, comma), the United States
    // (M/d/yyyy, 12 h with AM/PM after the time, point), Germany (dd.MM.yyyy, 24 h, comma).
    static RegionalSettings french();
    static RegionalSettings usEnglish();
    static RegionalSettings german();
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar day of an instant where the user is: the days of the cells' memories.
#pragma once

#include <cstdint>

namespace accords {

// The local date (time zone of the process, TZ) of `utcMs`, milliseconds since 1970-01-01
// 00:00 UTC, as a day number: 0 is 1970-01-01, 1 the day after.
std::int64_t localDayOf(std::int64_t utcMs);

// The day number of a civil date (proleptic Gregorian calendar); month 1 .. 12.
std::int64_t dayNumber(int year, int month, int day);

struct CivilDate {
    int year = 1970;
    int month = 1; // 1 .. 12
    int day = 1;   // 1 .. 31
    bool operator==(const CivilDate &) const = default;
};
CivilDate civilDate(std::int64_t dayNumber);

} // namespace accords

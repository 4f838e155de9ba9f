// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/LocalDay.h"

#include <ctime>

namespace accords {

namespace {

// Turns a UTC instant into the number of its local calendar day, and converts between day numbers
// and civil dates with integer arithmetic. The instant becomes whole seconds, then local date
// fields, then a day number through dayNumber, which civilDate inverts. Divisions that can meet a
// negative value go through floorDivide, which rounds down: -1 ms falls in second -1, not 0.
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

// The days-from-civil algorithm on 400-year eras of 146097 days, years starting in March.
std::int64_t dayNumber(int year, int month, int day)
{
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDivide(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // March is month 0, so a leap day ends its year: 1 March gives 0, 1 January (153 * 10 + 2) / 5
    // = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilDate(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDivide(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::int64_t localDayOf(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(floorDivide(utcMs, 1000));
    std::tm local{};
    // When the conversion fails, the UTC day stands in.
    if (!localtime_r(&seconds, &local))
        return floorDivide(utcMs, 86'400'000);
    return dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace accords

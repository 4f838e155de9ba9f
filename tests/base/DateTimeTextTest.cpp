// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DateTimeText.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

// Checks dateTimeText, which turns a local time and regional settings into one text. Two helpers
// derive unusual settings from the US and German presets, and a named table runs them and the
// plain presets through a single comparison. A last test changes the hour's leading zero and the
// time separator, which the table leaves alone.
RegionalSettings twelveHourDesignatorFirst()
{
    RegionalSettings settings = RegionalSettings::usEnglish();
    settings.amDesignator = "오전";
    settings.pmDesignator = "오후";
    // Moves the designator ahead of the time, as in "오후 11:05:09"; the twelve-hour clock itself
    // comes from the US preset.
    settings.designatorFirst = true;
    settings.shortDateFormat = "yyyy-MM-dd";
    return settings;
}

RegionalSettings customDate(const char *format)
{
    // The German preset supplies the time part, so rows with a custom date still end like
    // "08:00:00".
    RegionalSettings settings = RegionalSettings::german();
    settings.shortDateFormat = format;
    return settings;
}

struct DateTimeCase {
    // Becomes part of the test's name through the lambda below, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    RegionalSettings settings;
    LocalDateTime time;
    const char *text;
};

class DateTimeTextCases : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeTextCases, Text)
{
    const DateTimeCase &c = GetParam();
    EXPECT_EQ(dateTimeText(c.time, c.settings), c.text);
}

const RegionalSettings French = RegionalSettings::french();
const RegionalSettings Us = RegionalSettings::usEnglish();
const RegionalSettings German = RegionalSettings::german();

// At midnight the date stands alone. Seconds decide this, not milliseconds: 00:00:00.999 still
// drops the time, 00:00:01 shows it. On the twelve-hour clock hours 0 and 12 both print as 12,
// told apart by the designator. For 2009, "yy" gives 09 and "y" gives 9.
INSTANTIATE_TEST_SUITE_P(
    Settings, DateTimeTextCases,
    ::testing::Values(
        DateTimeCase{"FrenchAfternoon", French, {2024, 3, 14, 15, 7, 42, 0}, "14/03/2024 15:07:42"},
        DateTimeCase{"FrenchMorningLeadingZeros", French, {2024, 1, 5, 9, 5, 3, 0}, "05/01/2024 09:05:03"},
        DateTimeCase{"FrenchMidnightDateAlone", French, {2024, 3, 14, 0, 0, 0, 0}, "14/03/2024"},
        DateTimeCase{"MillisecondsAreNotLookedAt", French, {2024, 3, 14, 0, 0, 0, 999}, "14/03/2024"},
        DateTimeCase{"OneSecondAfterMidnight", French, {2024, 3, 14, 0, 0, 1, 0}, "14/03/2024 00:00:01"},
        DateTimeCase{"GermanDots", German, {2024, 3, 14, 15, 7, 42, 0}, "14.03.2024 15:07:42"},
        DateTimeCase{"UsAfternoon", Us, {2024, 3, 14, 15, 7, 42, 0}, "3/14/2024 3:07:42 PM"},
        DateTimeCase{"UsMidnightHourIsTwelveAm", Us, {2024, 3, 14, 0, 0, 1, 0}, "3/14/2024 12:00:01 AM"},
        DateTimeCase{"UsLastMorningSecond", Us, {2024, 12, 31, 11, 59, 59, 0}, "12/31/2024 11:59:59 AM"},
        DateTimeCase{"UsNoonIsTwelvePm", Us, {2024, 3, 14, 12, 0, 0, 0}, "3/14/2024 12:00:00 PM"},
        DateTimeCase{"UsMidnightDateAlone", Us, {2024, 3, 14, 0, 0, 0, 0}, "3/14/2024"},
        DateTimeCase{"DesignatorFirst", twelveHourDesignatorFirst(), {2024, 3, 4, 23, 5, 9, 0},
                     "2024-03-04 오후 11:05:09"},
        DateTimeCase{"ShortYearAndBareNumbers", customDate("d/M/yy"), {2009, 3, 4, 8, 0, 0, 0}, "4/3/09 08:00:00"},
        DateTimeCase{"OneLetterYear", customDate("y-M-d"), {2009, 3, 4, 8, 0, 0, 0}, "9-3-4 08:00:00"},
        DateTimeCase{"QuotedLiteral", customDate("dd 'de' MM yyyy"), {2024, 3, 14, 8, 0, 0, 0},
                     "14 de 03 2024 08:00:00"}),
    [](const ::testing::TestParamInfo<DateTimeCase> &caseInfo) { return std::string(caseInfo.param.name); });

TEST(DateTimeText, HourWithoutLeadingZeroAndOtherSeparator)
{
    RegionalSettings settings = RegionalSettings::french();
    settings.hourLeadingZero = false;
    settings.timeSeparator = '.';
    // Only the hour loses its zero; minutes and seconds keep two digits.
    EXPECT_EQ(dateTimeText({2024, 3, 14, 7, 8, 9, 0}, settings), "14/03/2024 7.08.09");
    EXPECT_EQ(dateTimeText({2024, 3, 14, 17, 8, 9, 0}, settings), "14/03/2024 17.08.09");
}

} // namespace

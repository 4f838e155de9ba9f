// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/LocaleRegionalSettings.h"

#include "base/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

using namespace accords;

namespace {

// Checks how locale names become regional settings: separators, date order and clock style. Two
// tests pass the names in directly; the last goes through the process environment, set up by a
// guard object, to check which variable wins. Several cases also format a fixed date with
// dateTimeText, which shows the settings working together.
TEST(LocaleRegionalSettings, CAndPosixUseThePointAndA24HourClock)
{
    for (const char *name : {"C", "POSIX", "C.UTF-8", ""}) {
        const RegionalSettings settings = regionalSettingsFromLocaleNames(name, name);
        EXPECT_EQ(settings.decimalSeparator, '.') << name;
        EXPECT_FALSE(settings.twelveHourClock) << name;
        EXPECT_EQ(dateTimeText({2024, 3, 14, 9, 7, 42, 0}, settings), "03/14/24 09:07:42") << name;
    }
}

TEST(LocaleRegionalSettings, NamedLocalesNeedNotBeGenerated)
{
    const RegionalSettings french = regionalSettingsFromLocaleNames("fr_FR.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(french.decimalSeparator, ',');
    EXPECT_EQ(dateTimeText({2024, 3, 14, 9, 7, 42, 0}, french), "14/03/2024 09:07:42");

    const RegionalSettings us = regionalSettingsFromLocaleNames("en_US.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(us.decimalSeparator, '.');
    // Neither month nor hour is padded: 03 becomes 3, and 15 hours become 3 PM.
    EXPECT_EQ(dateTimeText({2024, 3, 14, 15, 7, 42, 0}, us), "3/14/24 3:07:42 PM");

    const RegionalSettings korean = regionalSettingsFromLocaleNames("ko_KR.UTF-8", "ko_KR.UTF-8");
    EXPECT_TRUE(korean.twelveHourClock);
    EXPECT_TRUE(korean.designatorFirst);
    EXPECT_EQ(korean.amDesignator, "오전");

    // A name without an encoding suffix is understood too.
    const RegionalSettings finnish = regionalSettingsFromLocaleNames("fi_FI", "fi_FI");
    EXPECT_EQ(finnish.timeSeparator, '.');
    EXPECT_FALSE(finnish.hourLeadingZero);
}

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Variables missing from values are unset rather than left alone, so the settings of the
    // machine running the tests cannot affect the result.
    explicit LocaleEnvironment(const std::map<std::string, std::string> &values)
    {
        for (const char *name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
            const char *old = std::getenv(name);
            // Copied into a string because setenv may invalidate the pointer from getenv. The
            // optional keeps an unset variable apart from one set to an empty text.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto it = values.find(name);
            if (it != values.end())
                ::setenv(name, it->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // The environment belongs to the whole process, so without this the changes would reach later
    // tests.
    ~LocaleEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Each block ends its guard before the next begins, so every case starts from the original
// environment.
TEST(LocaleRegionalSettings, EachCategoryTakesItsOwnVariableAndLcAllWins)
{
    {
        // The comma can only come from LC_NUMERIC or LC_TIME, and the day-first date from LC_TIME,
        // as LANG alone would give a point and a month-first date.
        LocaleEnvironment environment({{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LC_TIME", "fr_FR"}});
        const RegionalSettings settings = regionalSettingsFromLocale();
        EXPECT_EQ(settings.decimalSeparator, ',');
        EXPECT_EQ(settings.shortDateFormat, "dd/MM/yyyy");
        EXPECT_FALSE(settings.twelveHourClock);
    }
    {
        LocaleEnvironment environment({{"LANG", "fr_FR.UTF-8"}, {"LC_NUMERIC", ""}});
        EXPECT_EQ(regionalSettingsFromLocale().decimalSeparator, ',');
    }
    {
        // Both category variables ask for French, yet the point and the 12-hour clock of LC_ALL
        // prevail.
        LocaleEnvironment environment({{"LC_ALL", "en_US.UTF-8"}, {"LC_NUMERIC", "fr_FR"}, {"LC_TIME", "fr_FR"}});
        const RegionalSettings settings = regionalSettingsFromLocale();
        EXPECT_EQ(settings.decimalSeparator, '.');
        EXPECT_TRUE(settings.twelveHourClock);
    }
    {
        // With all four variables unset, the result matches the C locale.
        LocaleEnvironment environment({});
        const RegionalSettings settings = regionalSettingsFromLocale();
        EXPECT_EQ(settings.decimalSeparator, '.');
        EXPECT_FALSE(settings.twelveHourClock);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RegionalSettings.h"

namespace accords {

// Builds fixed sets of regional formats, each starting from the struct's defaults. The 24-hour
// sets leave the designators alone, since longTimeText reads those only on a 12-hour clock.
RegionalSettings RegionalSettings::french()
{
    RegionalSettings settings;
    settings.decimalSeparator = ',';
    settings.shortDateFormat = "dd/MM/yyyy";
    settings.hourLeadingZero = true;
    settings.timeSeparator = ':';
    settings.twelveHourClock = false;
    return settings;
}

RegionalSettings RegionalSettings::usEnglish()
{
    RegionalSettings settings;
    settings.decimalSeparator = '.';
    // Single letters add no zeros: 5 March 2024 reads 3/5/2024.
    settings.shortDateFormat = "M/d/yyyy";
    settings.hourLeadingZero = false;
    settings.timeSeparator = ':';
    settings.twelveHourClock = true;
    settings.amDesignator = "AM";
    settings.pmDesignator = "PM";
    settings.designatorFirst = false;
    return settings;
}

RegionalSettings RegionalSettings::german()
{
    RegionalSettings settings;
    settings.decimalSeparator = ',';
    // Dots are not pattern letters, so shortDateText copies them.
    settings.shortDateFormat = "dd.MM.yyyy";
    settings.hourLeadingZero = true;
    settings.timeSeparator = ':';
    settings.twelveHourClock = false;
    return settings;
}

} // namespace accords

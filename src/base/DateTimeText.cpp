// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DateTimeText.h"

#include <cstddef>

namespace accords {

namespace {

// Writes dates and times as text from a pattern and regional settings. dateTimeText joins the
// results of shortDateText and longTimeText, and leaves the time out at midnight. Both build their
// numbers with number, which pads with zeros on the left but never shortens, so a caller wanting
// two year digits must reduce the year first.
std::string number(int value, std::size_t minimumDigits)
{
    std::string text = std::to_string(value);
    if (text.size() < minimumDigits)
        text.insert(0, minimumDigits - text.size(), '0');
    return text;
}

} // namespace

std::string shortDateText(const LocalDateTime &time, const std::string &shortDateFormat)
{
    const std::string &f = shortDateFormat;
    std::string text;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'') {
            // Quoted literal; two quotes in a row stand for one quote.
            const std::size_t end = f.find('\'', i + 1);
            if (end == i + 1) {
                text += '\'';
            } else {
                // Without a closing quote, the rest of the pattern is taken as literal text.
                text += f.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            }
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        // The length of a run of equal letters chooses the form: dd/MM/yyyy is read as runs of 2,
        // 1, 2, 1 and 4.
        std::size_t run = 1;
        while (i + run < f.size() && f[i + run] == c)
            ++run;
        // Day and month names (ddd, MMM and longer) have no place in a short date here:
        // they are shown as two-digit numbers.
        if (c == 'd') {
            text += number(time.day, run >= 2 ? 2 : 1);
        } else if (c == 'M') {
            text += number(time.month, run >= 2 ? 2 : 1);
        } else if (c == 'y') {
            // For 2005, y gives 5, yy gives 05, and yyy or longer gives 2005.
            if (run == 1)
                text += number(time.year % 100, 1);
            else if (run == 2)
                text += number(time.year % 100, 2);
            else
                text += number(time.year, 4);
        } else {
            text.append(run, c);
        }
        i += run;
    }
    return text;
}

std::string longTimeText(const LocalDateTime &time, const RegionalSettings &settings)
{
    int hour = time.hour;
    if (settings.twelveHourClock) {
        // Hours 0 and 12 both become 12, and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    std::string text = number(hour, settings.hourLeadingZero ? 2 : 1);
    text += settings.timeSeparator;
    text += number(time.minute, 2);
    text += settings.timeSeparator;
    text += number(time.second, 2);
    if (settings.twelveHourClock) {
        // Tests the original hour, because the reduced one reads 12 at both midnight and noon.
        const std::string &designator = time.hour < 12 ? settings.amDesignator : settings.pmDesignator;
        if (settings.designatorFirst)
            text = designator + ' ' + text;
        else
            text += ' ' + designator;
    }
    return text;
}

std::string dateTimeText(const LocalDateTime &time, const RegionalSettings &settings)
{
    std::string text = shortDateText(time, settings.shortDateFormat);
    // The blank belongs to the time, so a bare date has none after it.
    if (time.hour != 0 || time.minute != 0 || time.second != 0)
        text += ' ' + longTimeText(time, settings);
    return text;
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DecimalText.h"

#include <charconv>

namespace accords {

// Formats a number with to_chars, then drops the minus sign of a rounded zero and swaps the point
// for the caller's separator.
std::string decimalText(double value, int decimals, char separator)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string result(text, end);
    // -0.5 gets in here too, but its 5 keeps the sign.
    if (result == "-0" || result.rfind("-0.", 0) == 0) {
        // -0.04 rounded to one place reads 0.0, not -0.0
        if (result.find_first_not_of("-0.") == std::string::npos)
            result.erase(0, 1);
    }
    for (char &c : result) {
        if (c == '.')
            c = separator;
    }
    return result;
}

} // namespace accords

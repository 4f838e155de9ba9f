// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <string>

namespace accords::bench {

// A number with a fixed count of decimals and a point, whatever the process locale says
// (the benchmarks that make a QApplication run under the user's locale, where printf would
// write a comma that the table script cannot read).
inline std::string fixed(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

} // namespace accords::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace accords {

// `value` rounded to `decimals` places, with `separator` before them: (66.666, 1, ',') is
// "66,7". Independent of the process locale.
std::string decimalText(double value, int decimals, char separator);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/StoredReal.h"

#include <cmath>

namespace accords {

double roundTo40Bits(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const double significand = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    // Scaled to [2^39, 2^40): the integer part holds the 40 kept bits, the fraction
    // starts with the 41st bit, so adding one half rounds up exactly when that bit is 1.
    const double kept = std::floor(std::ldexp(significand, 40) + 0.5);
    const double rounded = std::ldexp(kept, exponent - 40);
    return value < 0 ? -rounded : rounded;
}

} // namespace accords

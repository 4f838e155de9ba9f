// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace accords {

// The general text of a real number (at most 15 significant digits, no trailing zeros,
// positional for 1e-4 <= |x| < 1e15, exponent form otherwise) with the given decimal
// separator, cut to its first `length` characters without rounding.
std::string RealText(double x, int length, char decimalSeparator = '.');

// The whole general text, uncut.
std::string generalRealText(double x, char decimalSeparator = '.');

} // namespace accords

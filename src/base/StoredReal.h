// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// The trainer keeps its mark and clock readings in a compact 48-bit real: a 40-bit
// significand (39 stored bits below an implied 1), a sign and an 8-bit exponent.
// Every value written into one is rounded to 40 significant bits, upwards (away from
// zero) when the 41st significant bit is 1; reading it back gives that value exactly.
double roundTo40Bits(double value);

class StoredReal {
public:
    StoredReal(double value = 0.0) : m_value(roundTo40Bits(value)) {}
    operator double() const { return m_value; }

private:
    double m_value;
};

} // namespace accords

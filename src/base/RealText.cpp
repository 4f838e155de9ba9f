// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RealText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace accords {

namespace {

constexpr int SignificantDigits = 15;

struct DecimalDigits {
    std::string digits; // no trailing zeros, first digit not 0
    int exponent = 0;   // |x| = 0.d1d2d3... x 10^exponent
};

// Rounds |x| to 15 significant digits: a 16th digit of 5 or more rounds up.
DecimalDigits decimalDigits(double magnitude)
{
    // The exact binary value to 40 digits: more than enough to see the 16th digit of any
    // double without a rounding of its own. to_chars writes the same bytes whatever the
    // process locale says (printf would write the locale's decimal separator).
    char buffer[64];
    const std::to_chars_result printed =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 39);
    std::string mantissa;
    const char *p = buffer;
    for (; p != printed.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            mantissa += *p;
    }
    // The exponent reads "e+01" or "e-05"; from_chars takes no plus sign.
    const char *exponentStart = p + 1;
    if (exponentStart != printed.ptr && *exponentStart == '+')
        ++exponentStart;
    int exponent = 0;
    std::from_chars(exponentStart, printed.ptr, exponent);
    exponent += 1;

    std::string digits = mantissa.substr(0, SignificantDigits);
    if (mantissa[SignificantDigits] >= '5') {
        int i = SignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

} // namespace

std::string generalRealText(double x, char decimalSeparator)
{
    if (x == 0.0)
        return "0";
    const DecimalDigits d = decimalDigits(std::fabs(x));
    const int e = d.exponent;
    std::string text = x < 0 ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            if (static_cast<int>(d.digits.size()) <= e) {
                text += d.digits + std::string(e - d.digits.size(), '0');
            } else {
                text += d.digits.substr(0, e);
                text += decimalSeparator;
                text += d.digits.substr(e);
            }
        } else {
            text += '0';
            text += decimalSeparator;
            text += std::string(-e, '0') + d.digits;
        }
    } else {
        text += d.digits[0];
        if (d.digits.size() > 1) {
            text += decimalSeparator;
            text += d.digits.substr(1);
        }
        text += 'E' + std::to_string(e - 1);
    }
    return text;
}

std::string RealText(double x, int length, char decimalSeparator)
{
    std::string text = generalRealText(x, decimalSeparator);
    if (length >= 0 && static_cast<int>(text.size()) > length)
        text.resize(length);
    return text;
}

} // namespace accords

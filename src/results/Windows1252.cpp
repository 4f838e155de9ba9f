// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Windows1252.h"

#include <cstdint>

namespace accords {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; 0 where the byte is unassigned.
constexpr char32_t HighControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Text is converted in one pass, each decoded character giving exactly one byte. toWindows1252
// reads a UTF-8 sequence, checks it and passes the code point to windows1252Byte, which keeps the
// values both sets share and searches the table for the rest. Neither function reports an error:
// '?' takes the place of what cannot be converted.
char windows1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // The index gives the byte: 0x20AC at index 0 becomes 0x80, 0x0153 at index 28 becomes 0x9C.
    for (unsigned i = 0; i < 32; ++i) {
        if (HighControlRange[i] != 0 && HighControlRange[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string toWindows1252(const std::string &utf8)
{
    std::string bytes;
    // Enough for the whole result, as each turn consumes at least one input byte and adds one.
    bytes.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
            // The smallest value that needs two bytes; C0 AF decodes to 0x2F and is refused as
            // overlong.
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
            minimum = 0x10000;
        }
        // A stray continuation byte leaves length 0, and a sequence cut off by the end of the text
        // stops here, before the loop could read past it.
        bool valid = length != 0 && i + length <= utf8.size();
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xE9.
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (valid && (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            valid = false;
        if (valid) {
            bytes += windows1252Byte(codePoint);
            i += length;
        } else {
            // One '?' for the offending byte; decoding resumes at the next byte.
            bytes += '?';
            ++i;
        }
    }
    return bytes;
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// A text made a file name that is safe on every system a class uses (Linux, Windows, macOS,
// a USB key in FAT): no folder separator, no dot-dot, no control character, short enough.
#pragma once

#include <string>
#include <string_view>

namespace accords {

// A copy's whole file name, extension included, at most this many characters.
inline constexpr int MaximumFileNameCharacters = 100;
// And at most this many bytes (file systems count bytes: 255), extension included.
inline constexpr std::size_t MaximumFileNameBytes = 240;

// text as a file name of at most maximumCharacters characters (UTF-8) and of at most
// MaximumFileNameBytes less the room the characters leave: separators (/ \), the characters
// Windows refuses (: * ? " < > |), control characters and bytes that are not UTF-8 become
// "_"; runs of blanks become one; runs of dots become one; dots and blanks at either end go;
// a name Windows keeps for a device (CON, NUL, COM1...) gets a "_" before it. Letters of any
// script are kept. "copie" when nothing is left.
std::string safeFileName(std::string_view text, int maximumCharacters);

} // namespace accords

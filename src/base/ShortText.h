// SPDX-License-Identifier: GPL-3.0-or-later
// A value from outside (a setting, an argument) as a message prints it: at most a given
// number of characters, the rest said by "…".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace accords {

inline constexpr std::size_t PrintedValueLength = 200; // characters of a value in a message

// `text` (UTF-8) cut to its first `characters` characters followed by "…" when longer; a
// byte that starts no valid character counts as one. Never cuts inside a character.
std::string shortForMessage(std::string_view text, std::size_t characters = PrintedValueLength);

} // namespace accords

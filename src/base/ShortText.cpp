// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ShortText.h"

namespace accords {

// Cuts a UTF-8 text for a message by stepping over whole characters, so a text of exactly the
// limit comes back whole, without "…".
std::string shortForMessage(std::string_view text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size(); ++counted) {
        if (counted == characters)
            return std::string(text.substr(0, end)) + "…";
        // The character's length from its first byte; continuation bytes follow it.
        const auto lead = static_cast<unsigned char>(text[end]);
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::size_t taken = 1;
        // A character broken off early ends at the first byte that does not continue it.
        while (taken < length && end + taken < text.size()
               && (static_cast<unsigned char>(text[end + taken]) & 0xC0) == 0x80)
            ++taken;
        end += taken;
    }
    return std::string(text);
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ShortText.h"

#include <gtest/gtest.h>

using namespace accords;

TEST(ShortText, ALongValueIsCutAtACharacterAndSaysSo)
{
    const struct {
        std::string text;
        std::size_t characters;
        std::string printed;
    } cases[] = {
        {"", 3, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc…"},
        {"éèàü", 2, "éè…"},           // two bytes a character
        {"a€b", 2, "a€…"},            // three
        {"𝄞𝄞", 1, "𝄞…"},             // four
        {"\xff\xfe" "abc", 3, "\xff\xfe" "a…"}, // bytes that start no character count one each
        {"\xc3", 1, "\xc3"},          // a character cut short at the end stays as it is
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortForMessage(c.text, c.characters), c.printed) << c.text;
    const std::string huge(10 * 1024 * 1024, 'x');
    EXPECT_EQ(shortForMessage(huge), std::string(PrintedValueLength, 'x') + "…");
}

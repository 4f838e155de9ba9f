// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LineSplit.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

// The check read in two pieces, cut at every place, agrees with the whole-text answer,
// which is whether a rewrite would give the same bytes back.
TEST(CrLfCheck, AgreesWithTheRewriteWhereverTheTextIsCut)
{
    const std::string texts[] = {
        "",           "\r\n",         "a\r\nb\r\n", "a\r\n\r\nb\r\n", "a\nb\r\n", "a\r\nb",    "a\rb\r\n",
        "a\r\r\n",    "\r",           "\n",         "a\r\n\n",        "abc",      "a\r\nb\r",  std::string("\0\r\n", 3),
    };
    for (const std::string &text : texts) {
        const bool expected = withCrLfLineEnds(text) == text;
        EXPECT_EQ(endsEveryLineWithCrLf(text), expected) << testing::PrintToString(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            CrLfCheck check;
            check.feed(std::string_view(text).substr(0, cut));
            check.feed(std::string_view(text).substr(cut));
            EXPECT_EQ(check.allLinesEndWithCrLf(), expected) << testing::PrintToString(text) << " cut at " << cut;
        }
    }
}

} // namespace

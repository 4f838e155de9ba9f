// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/LineSplit.h"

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

// The rewrite fed in three pieces, cut at every two places, gives the lines again each
// followed by CR LF: a CR LF, a CR CR LF or an LF CR LF cut in two stays what it was.
TEST(CrLfRewriter, GivesEveryLineCrLfWhereverTheTextIsCut)
{
    const std::string texts[] = {
        "",        "\r\n",   "a\nb\n\n", "a\r\r\nb", "a\n\r\nb\r", "\n\r\r\n", "a\rb\r",
        "abc",     "\r\r", std::string("\0\r\0\n", 4), "R\xE9sultat\r\nligne\nfin",
    };
    for (const std::string &text : texts) {
        const std::string expected = joinLinesCrLf(splitLines(text));
        EXPECT_EQ(withCrLfLineEnds(text), expected) << testing::PrintToString(text);
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                CrLfRewriter rewriter;
                std::string out;
                rewriter.feed(std::string_view(text).substr(0, first), out);
                rewriter.feed(std::string_view(text).substr(first, second - first), out);
                rewriter.feed(std::string_view(text).substr(second), out);
                rewriter.finish(out);
                EXPECT_EQ(out, expected) << testing::PrintToString(text) << " cut at " << first << ", " << second;
            }
        }
    }
}

} // namespace

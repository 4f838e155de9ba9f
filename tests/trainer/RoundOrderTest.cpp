// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/RoundOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace accords;

namespace {

std::vector<int> firstTypes(int n)
{
    std::vector<int> types(static_cast<std::size_t>(n));
    std::iota(types.begin(), types.end(), 1);
    return types;
}

TEST(RoundOrder, EveryRoundIsANewOrderThatNeverOpensOnTheLastTypeHeard)
{
    for (const std::vector<int> &types : {firstTypes(2), firstTypes(8), firstTypes(40), std::vector<int>{2, 7, 19}}) {
        RandomSource random(12345);
        std::vector<int> previous;
        int repeatedOrders = 0;
        for (int round = 0; round < 2000; ++round) {
            const std::vector<int> order = drawRoundOrder(types, previous.empty() ? 0 : previous.back(), random);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, types) << "round " << round; // each type once
            if (!previous.empty()) {
                ASSERT_NE(order.front(), previous.back()) << "round " << round;
                repeatedOrders += order == previous ? 1 : 0;
            }
            previous = order;
        }
        // With two types the rule leaves a single order (1 2, 1 2...: never a type twice in
        // a row); with more, the orders change.
        if (types.size() == 2) {
            EXPECT_EQ(repeatedOrders, 1999);
        } else if (types.size() >= 8) {
            EXPECT_LT(repeatedOrders, 5) << types.size();
        }
    }
}

TEST(RoundOrder, TheAllowedOrdersComeOutEquallyOften)
{
    // Three types after a round that ended on 1: the four orders that do not open on 1.
    RandomSource random(99);
    std::map<std::vector<int>, int> seen;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i)
        ++seen[drawRoundOrder({1, 2, 3}, 1, random)];
    ASSERT_EQ(seen.size(), 4u);
    for (const auto &[order, count] : seen)
        EXPECT_NEAR(count, draws / 4, draws / 40) << order[0] << order[1] << order[2];
}

TEST(RoundOrder, ASingleTypeIsItsOwnOrder)
{
    RandomSource random(1);
    EXPECT_EQ(drawRoundOrder({5}, 5, random), std::vector<int>{5});
    EXPECT_EQ(drawRoundOrder({}, 0, random), std::vector<int>{});
}

} // namespace

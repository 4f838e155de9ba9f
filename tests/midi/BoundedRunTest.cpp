// SPDX-License-Identifier: GPL-3.0-or-later
// A task waited for a bounded time: one that ends is waited for whole, with what it owns let
// go before the answer; one that blocks is left behind at the bound, owning what it touches.
#include "midi/internal/BoundedRun.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace accords {
namespace {

// Says when the task's copy goes.
struct Owned {
    std::promise<void> gone;
    ~Owned() { gone.set_value(); }
};

TEST(BoundedRun, ATaskThatEndsIsWaitedForWithWhatItOwns)
{
    auto owned = std::make_shared<Owned>();
    std::future<void> gone = owned->gone.get_future();
    int ran = 0;
    EXPECT_TRUE(runWithin(std::chrono::seconds(10), [owned, &ran] { ++ran; }));
    owned.reset();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // A task that throws has ended all the same.
    EXPECT_TRUE(runWithin(std::chrono::seconds(10), [] { throw 1; }));
}

TEST(BoundedRun, ATaskThatBlocksIsLeftAtTheBound)
{
    auto owned = std::make_shared<Owned>();
    std::future<void> gone = owned->gone.get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // On a thread of the test's, so that a wait without bound fails the test instead of hanging it.
    auto run = std::async(std::launch::async, [owned, released]() mutable {
        auto task = [owned, released] { released.wait(); };
        owned.reset();
        return runWithin(std::chrono::milliseconds(20), std::move(task));
    });
    owned.reset();
    const bool answered = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "runWithin waited for a blocked task";
    if (answered) {
        EXPECT_FALSE(run.get());
        // The task still owns what it touches while it blocks.
        EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    }
    release.set_value();
    if (!answered) {
        run.wait();
    }
    // Once it returns, its thread lets it go.
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

} // namespace
} // namespace accords

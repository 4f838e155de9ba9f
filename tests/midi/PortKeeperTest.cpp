// SPDX-License-Identifier: GPL-3.0-or-later
// The keeper of an open port, on steps that the test scripts: a port that goes is dropped and
// said lost once, tried again at each look, and said back once when it opens again; a step
// that blocks in its library never holds up the keeper's end.
#include "midi/internal/PortKeeper.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace accords {
namespace {

// The port is there for the first two looks, gone from the third until it opens again at
// the fourth attempt; the test waits until the keeper has said it back and looked again.
struct ScriptedPort {
    std::mutex mutex;
    std::condition_variable changed;
    int looks = 0;
    int drops = 0;
    int attempts = 0;
    bool gone = false;
    std::vector<std::string> said;

    PortKeeper::Steps steps()
    {
        PortKeeper::Steps s;
        s.present = [this] {
            const std::lock_guard lock(mutex);
            changed.notify_all();
            gone = gone || ++looks == 3;
            return !gone;
        };
        s.drop = [this] {
            const std::lock_guard lock(mutex);
            ++drops;
        };
        s.reopen = [this] {
            const std::lock_guard lock(mutex);
            gone = ++attempts != 4;
            return !gone;
        };
        s.say = [this](const std::string &text) {
            const std::lock_guard lock(mutex);
            said.push_back(text);
            changed.notify_all();
        };
        return s;
    }
};

TEST(PortKeeper, APortThatGoesIsSaidLostOnceThenTakenBackAndSaidBackOnce)
{
    ScriptedPort port;
    {
        PortKeeper keeper(port.steps(), "perdue", "reprise", std::chrono::milliseconds(1));
        std::unique_lock lock(port.mutex);
        ASSERT_TRUE(port.changed.wait_for(lock, std::chrono::seconds(10), [&port] { return port.said.size() == 2; }));
        // Back open: it is looked at again, and stays.
        const int looksWhenBack = port.looks;
        ASSERT_TRUE(port.changed.wait_for(lock, std::chrono::seconds(10),
                                          [&port, looksWhenBack] { return port.looks > looksWhenBack; }));
    }
    EXPECT_EQ(port.said, (std::vector<std::string>{"perdue", "reprise"}));
    EXPECT_EQ(port.drops, 1);
    EXPECT_EQ(port.attempts, 4);
}

// A step blocked in its library (libjack closing a client against a server that stopped or
// came back): destroying the keeper waits its bound, then leaves the step to end alone with
// what the steps own, and nothing more is said.
TEST(PortKeeper, ItsEndDoesNotWaitForAStepThatBlocks)
{
    // Owned by the steps: says when the steps are let go.
    struct Owned {
        std::promise<void> gone;
        ~Owned() { gone.set_value(); }
    };
    auto owned = std::make_shared<Owned>();
    std::future<void> gone = owned->gone.get_future();
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex sayMutex;
    std::vector<std::string> said;
    PortKeeper::Steps steps;
    steps.present = [owned, &entered, released] {
        entered.set_value();
        released.wait();
        return false;
    };
    steps.drop = [] {};
    steps.reopen = [] { return false; };
    steps.say = [&sayMutex, &said](const std::string &text) {
        const std::lock_guard lock(sayMutex);
        said.push_back(text);
    };
    owned.reset();

    auto keeper = std::make_unique<PortKeeper>(std::move(steps), "perdue", "reprise", std::chrono::milliseconds(1),
                                               std::chrono::milliseconds(20));
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Destroyed on a thread of the test's, so that a keeper that waits for the step fails the
    // test instead of hanging it.
    auto destroyed = std::async(std::launch::async, [&keeper] { keeper.reset(); });
    EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the keeper's end waited for a blocked step";
    // The steps, and what they own, outlive the keeper while the step runs.
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    release.set_value();
    destroyed.wait();
    // Once the step returns, its thread lets the steps go, and says nothing.
    ASSERT_EQ(gone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::lock_guard lock(sayMutex);
    EXPECT_TRUE(said.empty());
}

} // namespace
} // namespace accords

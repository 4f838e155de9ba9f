// SPDX-License-Identifier: GPL-3.0-or-later
// The keeper of an open port, on steps that the test scripts: a port that goes is dropped and
// said lost once, tried again at each look, and said back once when it opens again.
#include "midi/internal/PortKeeper.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace accords {
namespace {

// The port is there for the first two looks, gone at the third, and opens again at the
// fourth attempt; the test waits until the keeper has said it back and looked again.
struct ScriptedPort {
    std::mutex mutex;
    std::condition_variable changed;
    int looks = 0;
    int drops = 0;
    int attempts = 0;
    std::vector<std::string> said;

    PortKeeper::Steps steps()
    {
        PortKeeper::Steps s;
        s.present = [this] {
            const std::lock_guard lock(mutex);
            changed.notify_all();
            return ++looks != 3;
        };
        s.drop = [this] {
            const std::lock_guard lock(mutex);
            ++drops;
        };
        s.reopen = [this] {
            const std::lock_guard lock(mutex);
            return ++attempts == 4;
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

} // namespace
} // namespace accords

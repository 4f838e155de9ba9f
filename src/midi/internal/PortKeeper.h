// SPDX-License-Identifier: GPL-3.0-or-later
// An open MIDI port kept open across its API going away and coming back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace accords {

// Looks at an open port every `interval` on a thread of its own. When the port is gone (its
// JACK server stopped, its ALSA device unplugged), it drops it and says so once; then it
// tries to open it again at each look, and says when it is back. The steps run on the
// keeper's thread only; destroying the keeper stops it and waits for a step under way.
class PortKeeper {
public:
    struct Steps {
        std::function<bool()> present; // whether the open port is still there
        std::function<void()> drop;    // lets the port go (after present() said no)
        std::function<bool()> reopen;  // finds and opens it again; whether it did
        std::function<void(const std::string &)> say = sayOnStandardError;
    };
    // lost, back: the lines said when the port goes and when it comes back.
    PortKeeper(Steps steps, std::string lost, std::string back,
               std::chrono::milliseconds interval = std::chrono::milliseconds(250));
    ~PortKeeper();
    PortKeeper(const PortKeeper &) = delete;
    PortKeeper &operator=(const PortKeeper &) = delete;

    // "accords : <text>" and a line feed on standard error.
    static void sayOnStandardError(const std::string &text);

private:
    void run();

    Steps m_steps;
    std::string m_lost;
    std::string m_back;
    std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the rest is ready
};

} // namespace accords

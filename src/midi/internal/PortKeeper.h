// SPDX-License-Identifier: GPL-3.0-or-later
// An open MIDI port kept open across its API going away and coming back.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace accords {

// Looks at an open port every `interval` on a thread of its own. When the port is gone (its
// JACK server stopped, its ALSA device unplugged), it drops it and says so once; then it
// tries to open it again at each look, and says when it is back. The steps run on the
// keeper's thread only.
//
// A step may block in its library for ever (a JACK client against a server that stopped or
// came back), so stopping the keeper waits at most `stopBound` for a step under way; past
// that the thread is left to end by itself, keeping the steps (and whatever their functions
// own) alive until then, and never says anything more.
class PortKeeper {
public:
    struct Steps {
        std::function<bool()> present; // whether the open port is still there
        std::function<void()> drop;    // lets the port go (after present() said no)
        std::function<bool()> reopen;  // finds and opens it again; whether it did
        std::function<void(const std::string &)> say = sayOnStandardError;
    };
    static constexpr std::chrono::milliseconds DefaultInterval{250};
    static constexpr std::chrono::milliseconds DefaultStopBound{2000};

    // lost, back: the lines said when the port goes and when it comes back.
    PortKeeper(Steps steps, std::string lost, std::string back, std::chrono::milliseconds interval = DefaultInterval,
               std::chrono::milliseconds stopBound = DefaultStopBound);
    // Stops the keeper (stop()).
    ~PortKeeper();
    PortKeeper(const PortKeeper &) = delete;
    PortKeeper &operator=(const PortKeeper &) = delete;

    // Stops looking: waits at most the stop bound for a step under way. True when the thread
    // ended; false when a step is still running and will end on its own, with what the steps
    // own: the caller must then leave alone whatever the steps touch.
    bool stop();

    // "accords : <text>" and a line feed on standard error.
    static void sayOnStandardError(const std::string &text);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::chrono::milliseconds m_stopBound;
    bool m_stopped = false;
    bool m_ended = false;
};

} // namespace accords

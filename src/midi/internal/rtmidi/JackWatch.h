// SPDX-License-Identifier: GPL-3.0-or-later
// Hears a JACK server stop.
#pragma once

#include <atomic>

namespace accords::rtmidi {

// A JACK client of our own, active and idle, whose shutdown callback marks the server gone:
// RtMidi's JACK clients have no such hook. libjack comes with RtMidi, which this library does
// not link directly: its functions are looked up at run time.
class JackWatch {
public:
    // Connects when a server answers; otherwise watches nothing.
    JackWatch();
    ~JackWatch();
    JackWatch(const JackWatch &) = delete;
    JackWatch &operator=(const JackWatch &) = delete;

    bool watching() const { return m_client != nullptr; }
    // Set from JACK's own thread when the server stopped or dropped this client.
    bool serverGone() const { return m_gone.load(); }

private:
    void *m_client = nullptr; // jack_client_t
    std::atomic<bool> m_gone{false};
};

} // namespace accords::rtmidi

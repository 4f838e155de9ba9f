// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard's keys sound at once on the trainer's output and go on to the trainer, timed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace accords {

class Clock;
class OutputPort;

// A key of the keyboard going down or up, at a time of the steady clock (milliseconds).
struct KeyEvent {
    int note = 0;
    bool down = false;
    long long milliseconds = 0;

    bool operator==(const KeyEvent &) const = default;
};

// Called from the input's thread: passes each note on and note off to the output on MIDI
// channel 1, where the trainer plays, so that it sounds in the trainer's instrument whatever
// channel the keyboard sends on, with the keyboard's velocity; then hands the key on. Other
// messages (pedals, pitch bend...) are dropped.
class KeyboardThru {
public:
    using KeyReceiver = std::function<void(const KeyEvent &)>;

    // port must be safe to use from two threads (see SharedOutputPort); clock's steady
    // reading must be too.
    KeyboardThru(OutputPort &port, const Clock &clock, KeyReceiver keys);

    // The channel-1 message to play for a keyboard's message: a note on stays a note on
    // (velocity kept), a note off or a note on at velocity 0 becomes a note off; nothing
    // for the rest.
    static std::optional<std::uint32_t> thruMessage(std::uint32_t message);

    void receive(std::uint32_t message);

private:
    OutputPort &m_port;
    const Clock &m_clock;
    KeyReceiver m_keys;
};

} // namespace accords

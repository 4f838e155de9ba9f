// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace accords {

// Result codes of the output ports, with the values of the Windows multimedia API's.
namespace PortResult {
constexpr std::int32_t Ok = 0;
constexpr std::int32_t Error = 1;          // unspecified failure
constexpr std::int32_t BadDeviceId = 2;    // there is no output to open
constexpr std::int32_t InvalidHandle = 5;  // the output is not open
constexpr std::int32_t NoDriver = 6;       // the audio output behind the port cannot start
constexpr std::int32_t InvalidParameter = 11; // not a channel message
} // namespace PortResult

// An instrument that a port can play on channel 1 after a program change.
struct Instrument {
    int program = 1;  // General MIDI program number, 1..128
    std::string name; // as the sound source names it (UTF-8)

    bool operator==(const Instrument &) const = default;
};

// The MIDI output that TMidi drives: a small stand-in for the platform's MIDI calls.
class OutputPort {
public:
    virtual ~OutputPort() = default;

    // How many outputs there are; 0 means nothing can sound.
    virtual unsigned outputCount() = 0;
    // Opens the default output: 0 on success, otherwise an error code.
    virtual std::int32_t openDefault() = 0;
    // Sends one packed short message (status in the low byte) at once. The result is
    // 0 when it was taken, an error code otherwise (also when the port is not open).
    virtual std::int32_t sendShort(std::uint32_t message) = 0;
    // The same for a message that a player's key made: where the port times what it is sent
    // (the embedded synth places each message at its moment on the synth's own clock, a little
    // ahead), this one is applied at once instead. By default, sendShort().
    virtual std::int32_t sendNow(std::uint32_t message) { return sendShort(message); }
    // Releases the output; the result is 0 or an error code.
    virtual std::int32_t close() = 0;
    // The rest of the port's start-up, which does not change whether it has outputs (the
    // synth's soundfont): run once, on the thread that made the port, after outputCount()
    // has answered, while the port may already be in use.
    virtual void finishStarting() {}
    // Returns once a note sent now sounds at once: the rest of the start-up done and the
    // audio output running and keeping time again after it stood still (the synth's first
    // soundfont loading, its output stopped while idle). At once when it already is, and for
    // a port that cannot tell. Any thread.
    virtual void waitUntilReady() {}
    // The instruments of bank 0 that the output offers, by program number; empty when the
    // port cannot tell (an external port, no output).
    virtual std::vector<Instrument> instruments() { return {}; }
    // Why nothing can sound, when outputCount() is 0 and the port can tell: one line in
    // French (UTF-8) naming the file or the port and the reason; empty otherwise.
    virtual std::string silenceReason() const { return {}; }
};

} // namespace accords

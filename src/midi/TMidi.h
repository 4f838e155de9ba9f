// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/Sleep.h"
#include "midi/OutputPort.h"

#include <cstdint>
#include <functional>
#include <string>

namespace accords {

class RandomSource;

// All sound of the trainer: notes on MIDI channel 1 at velocity 95, played synchronously
// (note on, a plain wait on the calling thread, note off). A chord or a jingle starts once the
// output is ready (OutputPort::waitUntilReady), so that its steps keep their spacing also
// when it is asked while the soundfont still loads.
class TMidi {
public:
    // Create: Handle null, then Open, whose result goes to OpenResult. reportNoDevice shows
    // the "no MIDI device" box and returns when the user has closed it.
    TMidi(OutputPort &port, SleepFunction sleep, RandomSource &random, std::function<void()> reportNoDevice);

    std::uintptr_t Handle = 0; // non-zero while an output is open
    std::int32_t OpenResult = 0;

    std::int32_t Open();
    // Silences the 16 channels and closes the output; the instance is not used afterwards.
    std::int32_t Close();
    // The port's result; without an open output the port refuses the message.
    std::int32_t SendShort(std::uint32_t message);
    void AllNotesOff(std::uint8_t channel); // 1..16
    void PlayNote(std::uint8_t note, std::int32_t milliseconds);
    // notes: a chord-notes string, two decimal digits a note, a last single character ignored.
    // A pair that is not two digits sounds nothing but keeps its time.
    void PlayArpeggio(const std::string &notes, std::int32_t millisecondsPerNote);
    void PlayBlock(const std::string &notes, std::int32_t milliseconds);
    void PlaySuccess();
    void PlayFailure();
    void PlayAbandon();

private:
    OutputPort &m_port;
    SleepFunction m_sleep;
    RandomSource &m_random;
    std::function<void()> m_reportNoDevice;
};

// The program's one MIDI output, created at start-up before the window and closed at the end.
extern TMidi *Midi;

} // namespace accords

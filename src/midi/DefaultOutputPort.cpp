// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DefaultOutputPort.h"

#include "midi/internal/FluidSynthPort.h"
#include "midi/internal/NoOutputPort.h"
#include "midi/internal/RtMidiPort.h"

namespace accords {

// Picks the output: a named MIDI port goes to RtMidi, an empty name to the embedded synthesizer,
// and a synthesizer with no outputs is replaced by a NoOutputPort that is given its reason.
std::unique_ptr<OutputPort> makeDefaultOutputPort(const std::string &soundfont)
{
    FluidSynthPort::Options options;
    if (!soundfont.empty())
        options.soundfont = soundfont;
    auto synth = std::make_unique<FluidSynthPort>(options);
    if (synth->outputCount() == 0)
        return std::make_unique<NoOutputPort>(synth->silenceReason());
    return synth;
}

std::unique_ptr<OutputPort> makeOutputPort(const std::string &midiPort, const std::string &soundfont)
{
    if (midiPort.empty())
        return makeDefaultOutputPort(soundfont);
    return std::make_unique<RtMidiPort>(midiPort);
}

std::future<std::unique_ptr<OutputPort>> startOutputPort(const std::string &midiPort, const std::string &soundfont)
{
    // The names are captured by value because the task may run after the caller's strings are
    // gone; destroying the returned future waits for the task to finish.
    return std::async(std::launch::async, [midiPort, soundfont] { return makeOutputPort(midiPort, soundfont); });
}

std::vector<std::string> listMidiPorts() { return RtMidiPort::listPorts(); }

} // namespace accords

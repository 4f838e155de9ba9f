// SPDX-License-Identifier: GPL-3.0-or-later
// The ports that the program makes, inside the sound module; tests link them directly.
#include "midi/internal/DefaultOutputPort.h"

#include "midi/internal/FluidSynthPort.h"
#include "midi/internal/NoOutputPort.h"
#include "midi/internal/rtmidi/RtMidiPort.h"

namespace accords {

// Picks where messages go: a named port is opened as such, with no fallback to the synthesizer,
// while an empty name builds the synthesizer and replaces it if it has no output.
std::unique_ptr<OutputPort> makeDefaultOutputPort(const std::string &soundfont)
{
    FluidSynthPort::Options options;
    if (!soundfont.empty())
        options.soundfont = soundfont;
    // Until finishStarting() has run, sending a note blocks.
    options.soundfontLater = true;
    auto synth = std::make_unique<FluidSynthPort>(options);
    // A rejected soundfont and a failed audio driver both end here, as a zero count.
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

std::vector<std::string> listMidiPorts() { return RtMidiPort::listPorts(); }

} // namespace accords

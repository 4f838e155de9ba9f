// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputPort.h"

#include <memory>
#include <string>
#include <vector>

namespace accords {

// The program's output: the embedded synthesizer with the given soundfont (empty: Debian's
// General MIDI one), or a port with no outputs when nothing can sound. The soundfont is
// only checked here and loaded by the port's finishStarting().
std::unique_ptr<OutputPort> makeDefaultOutputPort(const std::string &soundfont = {});

// The output that the command line asks for: the external MIDI port midiPort (see
// RtMidiPort: "jack:NAME" for JACK, "alsa:NAME" or NAME for the ALSA sequencer), which has
// no outputs when it cannot be found; with an empty midiPort, the default output.
std::unique_ptr<OutputPort> makeOutputPort(const std::string &midiPort, const std::string &soundfont);

// The external MIDI ports, one name each in the form that makeOutputPort takes.
std::vector<std::string> listMidiPorts();

} // namespace accords

#pragma once

#include "midi/OutputPort.h"

#include <memory>
#include <string>

namespace accords {

// The program's output: the embedded synthesizer with the given soundfont (empty: Debian's
// General MIDI one), or a port with no outputs when nothing can sound.
std::unique_ptr<OutputPort> makeDefaultOutputPort(const std::string &soundfont = {});

} // namespace accords

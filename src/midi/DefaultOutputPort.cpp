#include "midi/DefaultOutputPort.h"

#include "midi/internal/FluidSynthPort.h"
#include "midi/internal/NoOutputPort.h"

namespace accords {

std::unique_ptr<OutputPort> makeDefaultOutputPort(const std::string &soundfont)
{
    FluidSynthPort::Options options;
    if (!soundfont.empty())
        options.soundfont = soundfont;
    auto synth = std::make_unique<FluidSynthPort>(options);
    if (synth->outputCount() == 0)
        return std::make_unique<NoOutputPort>();
    return synth;
}

} // namespace accords

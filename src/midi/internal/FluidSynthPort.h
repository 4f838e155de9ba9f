// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputPort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace accords {

// The default output: an embedded FluidSynth synthesizer playing a General MIDI soundfont
// through the first audio driver that opens.
class FluidSynthPort final : public OutputPort {
public:
    struct Options {
        std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";
        // Tried in this order. Never JACK: without a JACK server it takes seconds to fail.
        std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
        // FluidSynth settings applied after ours, for example {"audio.file.name", "out.wav"}
        // with the "file" driver, or another "synth.gain".
        std::map<std::string, std::string> stringSettings;
        std::map<std::string, int> intSettings;
        std::map<std::string, double> numberSettings;
    };

    // Loads the soundfont and starts the audio output (silent until a note is sent).
    explicit FluidSynthPort(Options options);
    FluidSynthPort();
    ~FluidSynthPort() override;
    FluidSynthPort(const FluidSynthPort &) = delete;
    FluidSynthPort &operator=(const FluidSynthPort &) = delete;

    // 1 when the soundfont loaded and an audio driver started, else 0.
    unsigned outputCount() override;
    std::int32_t openDefault() override;
    // Channel messages go to the synth at once; MIDI channel 1 is the synth's channel 0.
    std::int32_t sendShort(std::uint32_t message) override;
    // Stops the audio output.
    std::int32_t close() override;
    // The soundfont's bank-0 presets, by program number, with the soundfont's names.
    std::vector<Instrument> instruments() override;

    // The audio driver that started ("pulseaudio", "alsa", "file"...), empty when none did.
    const std::string &audioDriver() const;

private:
    struct Fluid;
    std::unique_ptr<Fluid> m_fluid;
    std::string m_audioDriver;
    bool m_open = false;
};

} // namespace accords

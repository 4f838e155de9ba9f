// SPDX-License-Identifier: GPL-3.0-or-later
// The sound stack as a module of ours, opened at run time rather than loaded at exec.
#pragma once

#include "midi/SoundEntryPoints.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace accords {

// FluidSynth and RtMidi, and the many libraries they bring (glib, libsndfile and its
// codecs, SDL, ALSA, JACK...), are linked into accords_sound.so, which the program opens
// with dlopen on its output's thread: `accords --version` and the window's start do not
// load them.
class SoundModule {
public:
    static constexpr const char *FileName = "accords_sound.so";

    // Where the module is looked for, in order: the file that $ACCORDS_SOUND_MODULE names
    // when it is set (tests), beside the executable (a build folder), then the installed
    // place relative to it (bin/../<libdir>/accords/modules/).
    static std::vector<std::filesystem::path> places(const char *namedFile, const std::filesystem::path &executable);

    // The module, opened on the first call from any thread and kept for the program's
    // life; nullptr when it is missing or cannot be opened (a library it needs is
    // missing), which is said once on standard error, in French.
    static const SoundModule *open();

    std::unique_ptr<OutputPort> makeOutputPort(const std::string &midiPort, const std::string &soundfont) const;
    std::vector<std::string> listMidiPorts() const;
    std::unique_ptr<InputPort> openInputPort(const std::string &name, InputReceiver receiver) const;
    std::vector<std::string> listMidiInputPorts() const;

    // Opens the first of the places that exists; nullptr and the reason in `error` when
    // none exists or the first that exists cannot be opened.
    static std::unique_ptr<SoundModule> openFrom(const std::vector<std::filesystem::path> &places, std::string &error);

private:
    explicit SoundModule(const SoundEntryPoints &entryPoints) : m_entryPoints(entryPoints) {}

    const SoundEntryPoints &m_entryPoints;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's sound output, started on a thread of its own while Qt and the window start.
#pragma once

#include "midi/OutputPort.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace accords {

// The environment variables that the sound libraries write as the output starts on its own
// thread, with the values they write: FluidSynth's PulseAudio driver sets the stream's role
// (audio.pulseaudio.media-role, "music" unless changed) with g_setenv. Adding a variable
// reallocates the environment's list, under any getenv another thread runs at the same
// moment (fontconfig's, Qt's, on the window's thread); replacing a variable's value does not.
// setSoundEnvironment() adds each one that is missing, and must run on the main thread before
// any other thread starts: the libraries' later writes then only replace a value.
struct EnvironmentEntry {
    const char *name;
    const char *value;
};
inline constexpr EnvironmentEntry SoundEnvironment[] = {
    {"PULSE_PROP_media.role", "music"},
};
void setSoundEnvironment();

// Makes the output port on a thread of its own; once the port has answered whether it has
// outputs (port() returns), the same thread runs the rest of its start-up
// (OutputPort::finishStarting: the synth's soundfont) while the caller goes on.
class OutputStart {
public:
    using Maker = std::function<std::unique_ptr<OutputPort>()>;

    explicit OutputStart(Maker make);
    // What the command line asks for, through the sound module (SoundModule), which the
    // thread opens first; a port with no outputs when the module cannot be opened.
    OutputStart(const std::string &midiPort, const std::string &soundfont);
    // Waits for the thread: the port goes with this object.
    ~OutputStart();
    OutputStart(const OutputStart &) = delete;
    OutputStart &operator=(const OutputStart &) = delete;

    // Waits until the port is made and answers outputCount() without waiting for the rest;
    // from then on the caller's thread is the only one of ours that sends to it.
    OutputPort &port();

private:
    std::unique_ptr<OutputPort> m_port;
    std::promise<void> m_made;
    std::future<void> m_madeFuture;
    std::thread m_thread; // last: starts once the rest is ready
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/OutputStart.h"

#include "midi/SoundModule.h"
#include "midi/internal/NoOutputPort.h"

#include <cstdlib>

namespace accords {

// Prepares the environment, then makes the output port on a separate thread, which fulfils a
// promise once the port is stored and goes on with finishStarting(). port() waits for that
// promise; the destructor waits for the whole thread.
void setSoundEnvironment()
{
    for (const EnvironmentEntry &entry : SoundEnvironment)
        setenv(entry.name, entry.value, 0); // a value the user set stays
}

OutputStart::OutputStart(Maker make) : m_madeFuture(m_made.get_future())
{
    m_thread = std::thread([this, make = std::move(make)] {
        try {
            m_port = make();
        } catch (...) {
            // An exception leaving the thread would end the program; a failed maker is treated
            // like one that returned null.
            m_port.reset();
        }
        if (!m_port)
            m_port = std::make_unique<NoOutputPort>();
        m_made.set_value();
        m_port->finishStarting();
    });
}

OutputStart::OutputStart(const std::string &midiPort, const std::string &soundfont)
    : OutputStart([midiPort, soundfont]() -> std::unique_ptr<OutputPort> {
          const SoundModule *module = SoundModule::open();
          if (!module)
              return nullptr;
          return module->makeOutputPort(midiPort, soundfont);
      })
{
}

OutputStart::~OutputStart() { m_thread.join(); }

OutputPort &OutputStart::port()
{
    // get() empties the future, so later calls skip the wait.
    if (m_madeFuture.valid())
        m_madeFuture.get();
    return *m_port;
}

} // namespace accords

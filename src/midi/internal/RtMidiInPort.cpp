// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RtMidiInPort.h"

#include "midi/internal/RtMidiClient.h"
#include "midi/ShortMessage.h"

namespace accords {

using namespace rtmidi;

namespace {

constexpr const char *InputName = "entrée";

} // namespace

std::uint32_t RtMidiInPort::packShortMessage(const std::vector<unsigned char> &bytes)
{
    if (bytes.empty())
        return 0;
    const std::size_t size = ShortMessage::channelMessageSize(bytes[0]);
    if (size == 0 || bytes.size() < size)
        return 0;
    std::uint32_t message = bytes[0];
    for (std::size_t i = 1; i < size; ++i)
        message |= std::uint32_t{bytes[i] & 0x7Fu} << (8 * i);
    return message;
}

std::vector<std::string> RtMidiInPort::listPorts()
{
    return listClientPorts<RtMidiIn>();
}

RtMidiInPort::RtMidiInPort(const std::string &portName, InputReceiver receiver) : m_receiver(std::move(receiver))
{
    const Target target = parseTarget(portName);
    m_in = makeClient<RtMidiIn>(target.api, m_failed);
    if (!m_in)
        return;
    // RtMidi must never open a port when it lists none: its JACK back end then crashes.
    const std::vector<std::string> names = portNames(*m_in, m_failed);
    const std::optional<std::size_t> index = matchPort(names, target.name);
    if (!index)
        return;
    try {
        m_failed = false;
        m_in->ignoreTypes(true, true, true);
        m_in->setCallback(&RtMidiInPort::received, this);
        m_in->openPort(static_cast<unsigned>(*index), InputName);
    } catch (...) {
        return;
    }
    if (m_failed || !m_in->isPortOpen())
        return;
    m_portName = prefix(target.api) + names[*index];
    m_open = true;
}

RtMidiInPort::~RtMidiInPort()
{
    // Closing the port stops RtMidi's thread, so the receiver is not called afterwards.
    try {
        if (m_in) {
            m_in->closePort();
            m_in->cancelCallback();
        }
        m_in.reset();
    } catch (...) {
    }
}

void RtMidiInPort::received(double, std::vector<unsigned char> *bytes, void *self)
{
    if (!bytes)
        return;
    const std::uint32_t message = packShortMessage(*bytes);
    if (message != 0)
        static_cast<RtMidiInPort *>(self)->m_receiver(message);
}

} // namespace accords

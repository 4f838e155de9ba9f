// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RtMidiPort.h"

#include "midi/internal/RtMidiClient.h"
#include "midi/ShortMessage.h"

namespace accords {

using namespace rtmidi;

namespace {

constexpr const char *OutputName = "sortie";

} // namespace

std::vector<unsigned char> RtMidiPort::unpackShortMessage(std::uint32_t message)
{
    const auto status = static_cast<unsigned char>(message & 0xFFu);
    const auto data1 = static_cast<unsigned char>(message >> 8 & 0x7Fu);
    const auto data2 = static_cast<unsigned char>(message >> 16 & 0x7Fu);
    switch (ShortMessage::channelMessageSize(status)) {
    case 3:
        return {status, data1, data2};
    case 2:
        return {status, data1};
    default:
        return {};
    }
}

std::vector<std::string> RtMidiPort::listPorts()
{
    return listClientPorts<RtMidiOut>();
}

RtMidiPort::RtMidiPort(const std::string &portName)
{
    const Target target = parseTarget(portName);
    m_out = makeClient<RtMidiOut>(target.api, m_failed);
    const std::vector<std::string> names = m_out ? portNames(*m_out, m_failed) : std::vector<std::string>{};
    m_portIndex = matchPort(names, target.name);
    if (m_portIndex) {
        m_portName = names[*m_portIndex];
        return;
    }
    std::string known;
    for (const std::string &name : listPorts())
        known += (known.empty() ? "" : ", ") + name;
    m_silenceReason = "aucun port MIDI ne correspond à « " + portName + " »; ports : "
                      + (known.empty() ? std::string("aucun") : known);
}

RtMidiPort::~RtMidiPort()
{
    try {
        m_out.reset();
    } catch (...) {
    }
}

unsigned RtMidiPort::outputCount() { return m_portIndex ? 1 : 0; }

std::int32_t RtMidiPort::openDefault()
{
    if (!m_portIndex)
        return PortResult::BadDeviceId;
    if (m_open)
        return PortResult::Error;
    // The port list may have changed since the port was found. RtMidi must never open a
    // port when it lists none: its JACK back end then crashes.
    const std::vector<std::string> names = portNames(*m_out, m_failed);
    const std::optional<std::size_t> index = matchPort(names, m_portName);
    if (!index)
        return PortResult::BadDeviceId;
    try {
        m_failed = false;
        m_out->openPort(static_cast<unsigned>(*index), OutputName);
    } catch (...) {
        return PortResult::Error;
    }
    if (m_failed || !m_out->isPortOpen())
        return PortResult::Error;
    m_open = true;
    return PortResult::Ok;
}

std::int32_t RtMidiPort::sendShort(std::uint32_t message)
{
    if (!m_open)
        return PortResult::InvalidHandle;
    const std::vector<unsigned char> bytes = unpackShortMessage(message);
    if (bytes.empty())
        return PortResult::InvalidParameter;
    try {
        m_failed = false;
        m_out->sendMessage(bytes.data(), bytes.size());
    } catch (...) {
        return PortResult::Error;
    }
    return m_failed ? PortResult::Error : PortResult::Ok;
}

std::int32_t RtMidiPort::close()
{
    if (!m_open)
        return PortResult::InvalidHandle;
    m_open = false;
    try {
        m_failed = false;
        m_out->closePort();
    } catch (...) {
        return PortResult::Error;
    }
    return m_failed ? PortResult::Error : PortResult::Ok;
}

} // namespace accords

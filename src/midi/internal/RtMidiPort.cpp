// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RtMidiPort.h"

#include "midi/internal/RtMidiClient.h"
#include "midi/ShortMessage.h"

#include <algorithm>

namespace accords {

using namespace rtmidi;

namespace {

// Sends short messages to a MIDI output port found by name. The constructor only finds the port;
// openDefault() opens it and starts a keeper, whose thread drops the client when the port goes and
// puts a new one in its place when it returns. m_mutex guards m_out and m_open between that thread
// and the callers of sendShort(), while the watch and the lister are left to the keeper as long as
// it runs.
constexpr const char *OutputName = "sortie";

} // namespace

// Undoes the packing, lowest byte first: 0x643C90 gives 90 3C 64. For a two-byte message the third
// byte is ignored, so 0x0005C0 gives C0 05. An empty result means that the status is not a channel
// message's, which sendShort() turns into InvalidParameter.
std::vector<unsigned char> RtMidiPort::unpackShortMessage(std::uint32_t message)
{
    const auto status = static_cast<unsigned char>(message & 0xFFu);
    // The shift binds tighter than the mask, and the mask keeps a data byte below 0x80, where it
    // cannot be taken for a status: 0xFF becomes 0x7F.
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
    m_api = target.api;
    m_out = makeClient<RtMidiOut>(target.api, m_failed);
    const std::vector<std::string> names = m_out ? portNames(*m_out, m_failed) : std::vector<std::string>{};
    m_portIndex = matchPort(names, target.name);
    if (m_portIndex) {
        m_portName = names[*m_portIndex];
        return;
    }
    std::string known;
    // Lists the ports of both APIs, not just the one asked for, so that the message also shows a
    // port given with the wrong prefix.
    for (const std::string &name : listPorts())
        known += (known.empty() ? "" : ", ") + name;
    m_silenceReason = "aucun port MIDI ne correspond à « " + portName + " »; ports : "
                      + (known.empty() ? std::string("aucun") : known);
}

RtMidiPort::~RtMidiPort()
{
    m_keeper.reset();
    try {
        m_out.reset();
    } catch (...) {
    }
}

// Tells whether the constructor found the port, not whether it is open: it stays 1 while the port
// is lost.
unsigned RtMidiPort::outputCount() { return m_portIndex ? 1 : 0; }

std::int32_t RtMidiPort::openDefault()
{
    if (!m_portIndex)
        return PortResult::BadDeviceId;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A keeper without an open port means that the port is lost and being looked for, so
        // opening is refused then too.
        if (m_open || m_keeper)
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
    }
    if (m_api == Api::Jack)
        m_watch = std::make_unique<JackWatch>();
    m_lister = makeClient<RtMidiOut>(m_api, m_listerFailed);
    const std::string name = prefix(m_api) + m_portName;
    // Started last and outside the lock: its thread reads the watch and the lister, which m_mutex
    // does not cover, so both must be in place before it runs.
    m_keeper = std::make_unique<PortKeeper>(
        keeperSteps(),
        "la sortie MIDI « " + name + " » est perdue ; l'entraînement continue sans son jusqu'à son retour",
        "la sortie MIDI « " + name + " » est reprise");
    return PortResult::Ok;
}

PortKeeper::Steps RtMidiPort::keeperSteps()
{
    PortKeeper::Steps steps;
    steps.present = [this] { return present(); };
    steps.drop = [this] { drop(); };
    steps.reopen = [this] { return reopen(); };
    return steps;
}

// Needs no lock, as it touches only the watch, the lister and m_portName, which the constructor
// alone sets.
bool RtMidiPort::present()
{
    if (m_watch && m_watch->serverGone())
        return false;
    // A lister that cannot list (its API went away) says nothing either way.
    if (!m_lister)
        return true;
    const std::vector<std::string> names = portNames(*m_lister, m_listerFailed);
    return m_listerFailed || std::find(names.begin(), names.end(), m_portName) != names.end();
}

void RtMidiPort::drop()
{
    // The client is moved out under the lock but destroyed after it, so that sendShort() can
    // answer Error at once instead of waiting for a slow close.
    std::unique_ptr<RtMidiOut> out;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        out = std::move(m_out);
    }
    // Closing a JACK client whose server stopped waits for a cycle that never comes (a second).
    try {
        out.reset();
        m_lister.reset();
    } catch (...) {
    }
    m_watch.reset();
}

// Builds the new client in locals and takes the lock only to swap it in, so senders get Error
// meanwhile rather than being held up. Each failure just returns false, and the keeper tries again
// at its next look.
bool RtMidiPort::reopen()
{
    bool failed = false;
    std::unique_ptr<RtMidiOut> out = makeClient<RtMidiOut>(m_api, failed);
    if (!out)
        return false;
    const std::optional<std::size_t> index = matchPort(portNames(*out, failed), m_portName);
    if (!index || failed)
        return false;
    try {
        out->openPort(static_cast<unsigned>(*index), OutputName);
    } catch (...) {
        return false;
    }
    if (failed || !out->isPortOpen())
        return false;
    if (m_api == Api::Jack)
        m_watch = std::make_unique<JackWatch>();
    m_lister = makeClient<RtMidiOut>(m_api, m_listerFailed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Points the callback at the member before the local `failed` goes out of scope.
    out->setErrorCallback(recordError, &m_failed);
    m_out = std::move(out);
    m_open = true;
    return true;
}

std::int32_t RtMidiPort::sendShort(std::uint32_t message)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Error means that the port is lost but may come back; InvalidHandle means that it was not
    // opened, or was closed.
    if (!m_open)
        return m_keeper ? PortResult::Error : PortResult::InvalidHandle;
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
    // Noted before the keeper goes, since it alone tells a lost port, whose closing is Ok, from
    // one that was not open.
    const bool kept = m_keeper != nullptr;
    // Must come before the lock: drop() and reopen() take m_mutex, so a step waiting for it could
    // not end while close() held it and waited for the keeper.
    m_keeper.reset();
    m_lister.reset();
    m_watch.reset();
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return kept ? PortResult::Ok : PortResult::InvalidHandle;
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

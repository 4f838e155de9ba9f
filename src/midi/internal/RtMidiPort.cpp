// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RtMidiPort.h"

#include <RtMidi.h>

#include <dlfcn.h>
#include <jack/jack.h>

#include <iostream>
#include <streambuf>

#include "midi/internal/QuietAlsa.h"

namespace accords {

namespace {

// The name under which the trainer shows up in the ALSA sequencer and in JACK.
constexpr const char *ClientName = "Accords";
constexpr const char *OutputName = "sortie";

constexpr const char *AlsaPrefix = "alsa:";
constexpr const char *JackPrefix = "jack:";

// Swallows what RtMidi prints to std::cerr while a client is made: its constructor reports
// a missing ALSA sequencer there before an error callback can be set.
class QuietCerr {
public:
    QuietCerr() : m_previous(std::cerr.rdbuf(&m_null)) {}
    ~QuietCerr() { std::cerr.rdbuf(m_previous); }
    QuietCerr(const QuietCerr &) = delete;
    QuietCerr &operator=(const QuietCerr &) = delete;

private:
    struct NullBuffer final : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };
    NullBuffer m_null;
    std::streambuf *m_previous;
};

void discardJackMessage(const char *) {}

// libjack prints every failed attempt to reach a server. It is loaded with RtMidi, which
// this library does not link directly, so its message hooks are looked up at run time.
void quietJack()
{
    using SetFunction = void (*)(void (*)(const char *));
    for (const char *name : {"jack_set_error_function", "jack_set_info_function"})
        if (auto set = reinterpret_cast<SetFunction>(dlsym(RTLD_DEFAULT, name)))
            set(discardJackMessage);
}

// Whether a JACK server answers. RtMidi's JACK client keeps its buffers when none does
// (they are never freed), so it is only made when one answers.
bool jackServerAnswers()
{
    const auto open = reinterpret_cast<decltype(&jack_client_open)>(dlsym(RTLD_DEFAULT, "jack_client_open"));
    const auto close = reinterpret_cast<decltype(&jack_client_close)>(dlsym(RTLD_DEFAULT, "jack_client_close"));
    if (!open || !close)
        return false;
    jack_client_t *client = open(ClientName, JackNoStartServer, nullptr);
    if (!client)
        return false;
    close(client);
    return true;
}

// RtMidi reports through this callback instead of printing or throwing once it is set;
// userData is the port's failure flag. Debugging notes are no failure.
void recordError(RtMidiError::Type type, const std::string &, void *failed)
{
    if (type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool *>(failed) = true;
}

RtMidi::Api rtMidiApi(RtMidiPort::Api api)
{
    return api == RtMidiPort::Api::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// A client of the API with our error callback, or null when the API cannot be reached
// (no ALSA sequencer device: RtMidi throws from its constructor).
std::unique_ptr<RtMidiOut> makeClient(RtMidiPort::Api api, bool &failed)
{
    // Without a sequencer device ALSA's library prints its own error before RtMidi's.
    silenceAlsaErrors();
    quietJack();
    if (api == RtMidiPort::Api::Jack && !jackServerAnswers())
        return nullptr;
    const QuietCerr quiet;
    try {
        auto out = std::make_unique<RtMidiOut>(rtMidiApi(api), ClientName);
        out->setErrorCallback(recordError, &failed);
        return out;
    } catch (...) {
        return nullptr;
    }
}

// The names of the client's ports; empty when there are none. A name that RtMidi cannot
// read (the port went away meanwhile) is kept as an empty string so that indices hold.
std::vector<std::string> portNames(RtMidiOut &out, bool &failed)
{
    std::vector<std::string> names;
    try {
        failed = false;
        const unsigned count = out.getPortCount();
        if (failed)
            return {};
        for (unsigned i = 0; i < count; ++i)
            names.push_back(out.getPortName(i));
    } catch (...) {
        return {};
    }
    return names;
}

} // namespace

RtMidiPort::Target RtMidiPort::parseTarget(const std::string &text)
{
    if (text.rfind(JackPrefix, 0) == 0)
        return {Api::Jack, text.substr(std::char_traits<char>::length(JackPrefix))};
    if (text.rfind(AlsaPrefix, 0) == 0)
        return {Api::AlsaSequencer, text.substr(std::char_traits<char>::length(AlsaPrefix))};
    return {Api::AlsaSequencer, text};
}

std::optional<std::size_t> RtMidiPort::matchPort(const std::vector<std::string> &names, const std::string &wanted)
{
    if (wanted.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return i;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].find(wanted) == std::string::npos)
            continue;
        if (found)
            return std::nullopt;
        found = i;
    }
    return found;
}

std::vector<unsigned char> RtMidiPort::unpackShortMessage(std::uint32_t message)
{
    const auto status = static_cast<unsigned char>(message & 0xFFu);
    const auto data1 = static_cast<unsigned char>(message >> 8 & 0x7Fu);
    const auto data2 = static_cast<unsigned char>(message >> 16 & 0x7Fu);
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return {status, data1, data2};
    case 0xC0:
    case 0xD0:
        return {status, data1};
    default:
        return {};
    }
}

std::vector<std::string> RtMidiPort::listPorts()
{
    std::vector<std::string> result;
    for (const Api api : {Api::AlsaSequencer, Api::Jack}) {
        bool failed = false;
        const std::unique_ptr<RtMidiOut> out = makeClient(api, failed);
        if (!out)
            continue;
        for (const std::string &name : portNames(*out, failed))
            result.push_back((api == Api::Jack ? JackPrefix : AlsaPrefix) + name);
    }
    return result;
}

RtMidiPort::RtMidiPort(const std::string &portName)
{
    const Target target = parseTarget(portName);
    m_out = makeClient(target.api, m_failed);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/rtmidi/RtMidiClient.h"

#include <dlfcn.h>
#include <jack/jack.h>

#include <iostream>

#include "midi/internal/QuietLibraries.h"

namespace accords::rtmidi {

namespace {

constexpr const char *AlsaPrefix = "alsa:";
constexpr const char *JackPrefix = "jack:";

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

// Whether a JACK server answers.
bool jackServerAnswers()
{
    const auto open = reinterpret_cast<decltype(&jack_client_open)>(dlsym(RTLD_DEFAULT, "jack_client_open"));
    const auto close = reinterpret_cast<decltype(&jack_client_close)>(dlsym(RTLD_DEFAULT, "jack_client_close"));
    if (!open || !close)
        return false;
    // The probe is a real client, opened and closed at once; makeClient already holds
    // jackClientsLock around it.
    jack_client_t *client = open(ClientName, JackNoStartServer, nullptr);
    if (!client)
        return false;
    close(client);
    return true;
}

} // namespace

Target parseTarget(const std::string &text)
{
    // Searching backwards from position 0 can match only at the start: "jack:synth" gives Jack and
    // "synth", while "my jack:synth" has no prefix and goes to ALSA whole.
    if (text.rfind(JackPrefix, 0) == 0)
        return {Api::Jack, text.substr(std::char_traits<char>::length(JackPrefix))};
    if (text.rfind(AlsaPrefix, 0) == 0)
        return {Api::AlsaSequencer, text.substr(std::char_traits<char>::length(AlsaPrefix))};
    return {Api::AlsaSequencer, text};
}

std::string prefix(Api api) { return api == Api::Jack ? JackPrefix : AlsaPrefix; }

// An exact name wins over a partial one, and a partial one counts only when a single port contains
// it. With "Piano 1" and "Piano 10" listed, "Piano 1" gives index 0, but "Piano" fits both and
// gives nothing. Among identical names the first is taken.
std::optional<std::size_t> matchPort(const std::vector<std::string> &names, const std::string &wanted)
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

bool prepareClient(Api api)
{
    // Without a sequencer device ALSA's library prints its own error before RtMidi's.
    silenceAlsaErrors();
    quietJack();
    // ALSA is not probed here: when its sequencer is missing, RtMidi's constructor throws and
    // makeClient turns that into null.
    return api != Api::Jack || jackServerAnswers();
}

void recordError(RtMidiError::Type type, const std::string &, void *failed)
{
    // The pointer is kept by the client, so the bool must outlive it or be replaced through
    // another setErrorCallback, as reopen() does.
    if (type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool *>(failed) = true;
}

RtMidi::Api rtMidiApi(Api api) { return api == Api::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA; }

QuietCerr::QuietCerr() : m_previous(std::cerr.rdbuf(&m_null)) {}
QuietCerr::~QuietCerr() { std::cerr.rdbuf(m_previous); }

// Recursive because one thread may take it twice: when makeClient fails after constructing a
// client, ClientDeleter locks again under makeClient's own lock.
std::recursive_mutex &jackClientsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<std::string> portNames(RtMidi &client, bool &failed)
{
    const std::lock_guard lock(jackClientsLock());
    std::vector<std::string> names;
    try {
        // This must be the bool given to the client's error callback: with a callback set, RtMidi
        // reports errors there instead of throwing. It separates a failed listing from an empty
        // one, which present() relies on to avoid declaring a port lost.
        failed = false;
        const unsigned count = client.getPortCount();
        if (failed)
            return {};
        for (unsigned i = 0; i < count; ++i)
            names.push_back(client.getPortName(i));
    } catch (...) {
        return {};
    }
    return names;
}

} // namespace accords::rtmidi

// SPDX-License-Identifier: GPL-3.0-or-later
// What the RtMidi ports share: quiet clients of an API, found ports, names as the user gives them.
#pragma once

#include "midi/internal/RtMidiTarget.h"

#include <RtMidi.h>

#include <memory>
#include <streambuf>
#include <optional>
#include <string>
#include <vector>

namespace accords::rtmidi {

// Quiets ALSA's and JACK's own messages; false when a client of the API is not worth making
// (JACK without a running server: RtMidi's JACK client would keep buffers it never frees).
bool prepareClient(Api api);

// RtMidi's error callback: sets the bool that userData points to, except for debugging notes.
void recordError(RtMidiError::Type type, const std::string &, void *failed);

RtMidi::Api rtMidiApi(Api api);

// Swallows what RtMidi prints to std::cerr while a client is made: its constructor reports a
// missing ALSA sequencer there before an error callback can be set.
class QuietCerr {
public:
    QuietCerr();
    ~QuietCerr();
    QuietCerr(const QuietCerr &) = delete;
    QuietCerr &operator=(const QuietCerr &) = delete;

private:
    struct NullBuffer final : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };
    NullBuffer m_null;
    std::streambuf *m_previous;
};

// A client of the API (RtMidiOut or RtMidiIn) whose errors set `failed`, or null when the API
// cannot be reached (no ALSA sequencer device: RtMidi throws from its constructor).
template<class Client>
std::unique_ptr<Client> makeClient(Api api, bool &failed)
{
    if (!prepareClient(api))
        return nullptr;
    const QuietCerr quiet;
    try {
        auto client = std::make_unique<Client>(rtMidiApi(api), ClientName);
        client->setErrorCallback(recordError, &failed);
        return client;
    } catch (...) {
        return nullptr;
    }
}

// The names of the client's ports; empty when there are none. A name that RtMidi cannot read
// (the port went away meanwhile) is kept as an empty string so that indices hold.
std::vector<std::string> portNames(RtMidi &client, bool &failed);

// The ports of Client's kind (RtMidiOut or RtMidiIn) on every API, each named as the user
// gives it ("jack:NAME", "alsa:NAME").
template<class Client>
std::vector<std::string> listClientPorts()
{
    std::vector<std::string> result;
    for (const Api api : {Api::AlsaSequencer, Api::Jack}) {
        bool failed = false;
        const std::unique_ptr<Client> client = makeClient<Client>(api, failed);
        if (!client)
            continue;
        for (const std::string &name : portNames(*client, failed))
            result.push_back(prefix(api) + name);
    }
    return result;
}

} // namespace accords::rtmidi

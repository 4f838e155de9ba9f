// SPDX-License-Identifier: GPL-3.0-or-later
// What the RtMidi ports share: quiet clients of an API, found ports, names as the user gives them.
#pragma once

#include "midi/internal/rtmidi/RtMidiTarget.h"

#include <RtMidi.h>

#include <memory>
#include <mutex>
#include <streambuf>
#include <optional>
#include <string>
#include <vector>

namespace accords::rtmidi {

// libjack 1 keeps process-wide state that each client's opening and closing changes without a
// lock of its own (the thread of its message buffer, started and joined at every open and
// close): two threads opening or closing clients at once can leave a jack_client_close
// joining a thread that never ends. Every client of ours (RtMidi's, JackWatch's, the probe
// of prepareClient) is opened, closed, and opens or closes its port under this one lock.
std::recursive_mutex &jackClientsLock();

// Deletes an RtMidi client (closing its JACK client) under jackClientsLock.
template<class Client>
struct ClientDeleter {
    void operator()(Client *client) const
    {
        const std::lock_guard lock(jackClientsLock());
        try {
            delete client;
        } catch (...) {
        }
    }
};
template<class Client>
using ClientPointer = std::unique_ptr<Client, ClientDeleter<Client>>;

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
ClientPointer<Client> makeClient(Api api, bool &failed)
{
    const std::lock_guard lock(jackClientsLock());
    if (!prepareClient(api))
        return nullptr;
    const QuietCerr quiet;
    try {
        ClientPointer<Client> client(new Client(rtMidiApi(api), ClientName));
        client->setErrorCallback(recordError, &failed);
        return client;
    } catch (...) {
        return nullptr;
    }
}

// The names of the client's ports; empty when there are none. A name that RtMidi cannot read
// (the port went away meanwhile) is kept as an empty string so that indices hold. Under
// jackClientsLock: RtMidi opens its JACK client when it first lists.
std::vector<std::string> portNames(RtMidi &client, bool &failed);

// The ports of Client's kind (RtMidiOut or RtMidiIn) on every API, each named as the user
// gives it ("jack:NAME", "alsa:NAME").
template<class Client>
std::vector<std::string> listClientPorts()
{
    std::vector<std::string> result;
    for (const Api api : {Api::AlsaSequencer, Api::Jack}) {
        bool failed = false;
        const ClientPointer<Client> client = makeClient<Client>(api, failed);
        if (!client)
            continue;
        for (const std::string &name : portNames(*client, failed))
            result.push_back(prefix(api) + name);
    }
    return result;
}

} // namespace accords::rtmidi

// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/rtmidi/JackWatch.h"

#include "midi/internal/rtmidi/RtMidiClient.h"

#include <dlfcn.h>
#include <jack/jack.h>

namespace accords::rtmidi {

namespace {

template<class Function>
Function *jackFunction(const char *name)
{
    // RTLD_DEFAULT searches the libraries already loaded, so this gives null when libjack is
    // absent; the constructor then leaves m_client null.
    return reinterpret_cast<Function *>(dlsym(RTLD_DEFAULT, name));
}

constexpr const char *WatchName = "Accords-veille";

} // namespace

JackWatch::JackWatch()
{
    const auto open = jackFunction<decltype(jack_client_open)>("jack_client_open");
    const auto onShutdown = jackFunction<decltype(jack_on_shutdown)>("jack_on_shutdown");
    const auto activate = jackFunction<decltype(jack_activate)>("jack_activate");
    const auto close = jackFunction<decltype(jack_client_close)>("jack_client_close");
    if (!open || !onShutdown || !activate || !close)
        return;
    // Held to the end of the constructor, so that activating, and closing after a failed
    // activation, are covered too.
    const std::lock_guard lock(jackClientsLock());
    // The exact name is refused when another client holds it, as when two ports each keep a watch;
    // the second try lets JACK pick a variant of it.
    jack_client_t *client = open(WatchName, static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), nullptr);
    if (!client)
        client = open(WatchName, JackNoStartServer, nullptr);
    if (!client)
        return;
    // Set before activation, as JACK requires. The callback keeps the address of m_gone, so this
    // object must stay in place until the client is closed.
    onShutdown(client, [](void *gone) { static_cast<std::atomic<bool> *>(gone)->store(true); }, &m_gone);
    if (activate(client) != 0) {
        close(client);
        return;
    }
    m_client = client;
}

JackWatch::~JackWatch()
{
    // Also after the server stopped: libjack then only frees the client.
    if (const auto close = jackFunction<decltype(jack_client_close)>("jack_client_close"); close && m_client) {
        const std::lock_guard lock(jackClientsLock());
        close(static_cast<jack_client_t *>(m_client));
    }
}

} // namespace accords::rtmidi

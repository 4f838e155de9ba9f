// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/rtmidi/RtMidiPort.h"

#include "midi/internal/BoundedRun.h"
#include "midi/internal/rtmidi/JackWatch.h"
#include "midi/internal/rtmidi/RtMidiClient.h"
#include "midi/ShortMessage.h"

#include <algorithm>
#include <atomic>
#include <mutex>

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

struct RtMidiPort::Core {
    Api api = Api::AlsaSequencer;
    std::string portName; // as the API lists it
    // Guards out, failed and open: the keeper's thread replaces the client.
    std::mutex mutex;
    // Set by RtMidi's error callback; cleared before each call into RtMidi.
    bool failed = false;
    ClientPointer<RtMidiOut> out;
    bool open = false;
    // While open: the JACK server watched; a client of our own that lists the ports.
    std::unique_ptr<JackWatch> watch;
    bool listerFailed = false;
    ClientPointer<RtMidiOut> lister;

    ~Core()
    {
        try {
            lister.reset();
            out.reset();
        } catch (...) {
        }
    }

    // The PortKeeper's steps, on its thread.
    bool present();
    void drop();
    bool reopen();
};

RtMidiPort::RtMidiPort(const std::string &portName) : m_core(std::make_shared<Core>())
{
    const Target target = parseTarget(portName);
    m_core->api = target.api;
    m_core->out = makeClient<RtMidiOut>(target.api, m_core->failed);
    const std::vector<std::string> names =
        m_core->out ? portNames(*m_core->out, m_core->failed) : std::vector<std::string>{};
    m_portIndex = matchPort(names, target.name);
    if (m_portIndex) {
        m_portName = names[*m_portIndex];
        m_core->portName = m_portName;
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
    if (m_keeper)
        m_keeper->stop();
    // The client closes on a thread of its own, waited for a bounded time: if the keeper's
    // thread still holds the core, the core closes when that thread lets it go.
    runWithin(CloseBound, [core = std::move(m_core)]() mutable { core.reset(); });
}

unsigned RtMidiPort::outputCount() { return m_portIndex ? 1 : 0; }

std::int32_t RtMidiPort::openDefault()
{
    if (!m_portIndex)
        return PortResult::BadDeviceId;
    Core &core = *m_core;
    {
        const std::lock_guard<std::mutex> lock(core.mutex);
        if (core.open || m_keeper || !core.out)
            return PortResult::Error;
        // The port list may have changed since the port was found. RtMidi must never open a
        // port when it lists none: its JACK back end then crashes.
        const std::vector<std::string> names = portNames(*core.out, core.failed);
        const std::optional<std::size_t> index = matchPort(names, m_portName);
        if (!index)
            return PortResult::BadDeviceId;
        try {
            core.failed = false;
            const std::lock_guard jackLock(jackClientsLock());
            core.out->openPort(static_cast<unsigned>(*index), OutputName);
        } catch (...) {
            return PortResult::Error;
        }
        if (core.failed || !core.out->isPortOpen())
            return PortResult::Error;
        core.open = true;
    }
    if (core.api == Api::Jack)
        core.watch = std::make_unique<JackWatch>();
    core.lister = makeClient<RtMidiOut>(core.api, core.listerFailed);
    const std::string name = prefix(core.api) + m_portName;
    PortKeeper::Steps steps;
    steps.present = [core = m_core] { return core->present(); };
    steps.drop = [core = m_core] { core->drop(); };
    steps.reopen = [core = m_core] { return core->reopen(); };
    m_keeper = std::make_unique<PortKeeper>(
        std::move(steps),
        "la sortie MIDI « " + name + " » est perdue ; l'entraînement continue sans son jusqu'à son retour",
        "la sortie MIDI « " + name + " » est reprise");
    return PortResult::Ok;
}

bool RtMidiPort::Core::present()
{
    if (watch && watch->serverGone())
        return false;
    // A lister that cannot list (its API went away) says nothing either way.
    if (!lister)
        return true;
    const std::vector<std::string> names = portNames(*lister, listerFailed);
    return listerFailed || std::find(names.begin(), names.end(), portName) != names.end();
}

void RtMidiPort::Core::drop()
{
    ClientPointer<RtMidiOut> gone;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        open = false;
        gone = std::move(out);
    }
    // Closing a JACK client whose server stopped waits for a cycle that never comes (a second).
    try {
        gone.reset();
        lister.reset();
    } catch (...) {
    }
    watch.reset();
}

bool RtMidiPort::Core::reopen()
{
    bool openFailed = false;
    ClientPointer<RtMidiOut> client = makeClient<RtMidiOut>(api, openFailed);
    if (!client)
        return false;
    const std::optional<std::size_t> index = matchPort(portNames(*client, openFailed), portName);
    if (!index || openFailed)
        return false;
    try {
        const std::lock_guard jackLock(jackClientsLock());
        client->openPort(static_cast<unsigned>(*index), OutputName);
    } catch (...) {
        return false;
    }
    if (openFailed || !client->isPortOpen())
        return false;
    if (api == Api::Jack)
        watch = std::make_unique<JackWatch>();
    lister = makeClient<RtMidiOut>(api, listerFailed);
    const std::lock_guard<std::mutex> lock(mutex);
    client->setErrorCallback(recordError, &failed);
    out = std::move(client);
    open = true;
    return true;
}

std::int32_t RtMidiPort::sendShort(std::uint32_t message)
{
    if (!m_core)
        return PortResult::InvalidHandle;
    Core &core = *m_core;
    const std::lock_guard<std::mutex> lock(core.mutex);
    if (!core.open)
        return m_keeper ? PortResult::Error : PortResult::InvalidHandle;
    const std::vector<unsigned char> bytes = unpackShortMessage(message);
    if (bytes.empty())
        return PortResult::InvalidParameter;
    try {
        core.failed = false;
        core.out->sendMessage(bytes.data(), bytes.size());
    } catch (...) {
        return PortResult::Error;
    }
    return core.failed ? PortResult::Error : PortResult::Ok;
}

std::int32_t RtMidiPort::close()
{
    const bool kept = m_keeper != nullptr;
    const bool keeperEnded = !m_keeper || m_keeper->stop();
    m_keeper.reset();
    if (!keeperEnded) {
        // A step still under way in libjack keeps the core and closes it when it returns;
        // this port goes on with a closed one.
        auto fresh = std::make_shared<Core>();
        fresh->api = m_core->api;
        fresh->portName = m_core->portName;
        m_core = std::move(fresh);
        return PortResult::Error;
    }
    ClientPointer<RtMidiOut> out;
    {
        const std::lock_guard<std::mutex> lock(m_core->mutex);
        if (!m_core->open)
            return kept ? PortResult::Ok : PortResult::InvalidHandle;
        m_core->open = false;
        out = std::move(m_core->out);
    }
    // Closing the port and the clients may block in libjack: on a thread of its own, for a
    // bounded time. The lister and the watch go with it.
    struct Closing {
        ClientPointer<RtMidiOut> out;
        ClientPointer<RtMidiOut> lister;
        std::unique_ptr<JackWatch> watch;
        bool failed = false;
        std::atomic<bool> closed{false};
    };
    auto closing = std::make_shared<Closing>();
    closing->out = std::move(out);
    closing->lister = std::move(m_core->lister);
    closing->watch = std::move(m_core->watch);
    const bool inTime = runWithin(CloseBound, [closing] {
        try {
            closing->out->setErrorCallback(recordError, &closing->failed);
            {
                const std::lock_guard jackLock(jackClientsLock());
                closing->out->closePort();
            }
            closing->closed = !closing->failed;
            closing->out.reset();
            closing->lister.reset();
        } catch (...) {
        }
        closing->watch.reset();
    });
    return inTime && closing->closed.load() ? PortResult::Ok : PortResult::Error;
}

} // namespace accords

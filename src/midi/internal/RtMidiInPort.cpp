// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/RtMidiInPort.h"

#include "midi/internal/RtMidiClient.h"
#include "midi/ShortMessage.h"

#include <algorithm>
#include <cstdio>

namespace accords {

using namespace rtmidi;

namespace {

// Feeds a receiver with what a MIDI keyboard plays. The constructor matches the wanted name
// against the API's list and opens that port; from then on RtMidi's thread hands each message to
// received(), which classifies its bytes through readBytes() and passes on the packed channel
// messages. Once the port is open, a keeper thread runs present(), drop() and reopen(), which
// replace the client, the lister and the watch without a lock, so the constructor sets these up
// before it starts the keeper.
constexpr const char *InputName = "entrée";

} // namespace

namespace {

// Bytes of a system message with this status, the status included; 0 for system exclusive
// (any length up to its end byte) and for the undefined statuses.
std::size_t systemMessageSize(unsigned char status)
{
    switch (status) {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    case 0xF6: // tune request
    case 0xF8: // clock
    case 0xFA: // start
    case 0xFB: // continue
    case 0xFC: // stop
    case 0xFE: // active sensing
    case 0xFF: // reset
        return 1;
    default:
        return 0;
    }
}

// Checks the half-open range [from, to), so a caller can leave out the status in front and an end
// byte behind. The caller makes sure that `to` does not pass the end of the vector.
bool dataBytesOnly(const std::vector<unsigned char> &bytes, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

} // namespace

RtMidiInPort::ReadBytes RtMidiInPort::readBytes(const std::vector<unsigned char> &bytes)
{
    // A first byte below 0x80 has no status of its own; it is not completed from the message
    // before. The empty braces give ReadBytes its default kind, Malformed.
    if (bytes.empty() || bytes[0] < 0x80)
        return {};
    const unsigned char status = bytes[0];
    if (const std::size_t size = ShortMessage::channelMessageSize(status); size != 0) {
        if (bytes.size() != size || !dataBytesOnly(bytes, 1, size))
            return {};
        std::uint32_t message = status;
        // The first data byte lands in bits 8 to 15 and the second in bits 16 to 23: 90 3C 64
        // becomes 0x643C90.
        for (std::size_t i = 1; i < size; ++i)
            message |= std::uint32_t{bytes[i]} << (8 * i);
        return {BytesKind::ChannelMessage, message};
    }
    if (status == 0xF0) {
        // F0 F7 is the shortest that passes, with no data between. A lone F0, or one without its
        // F7, is malformed. The range checked stops before the last byte, as F7 itself is above
        // 0x7F.
        const bool ended = bytes.size() >= 2 && bytes.back() == 0xF7;
        return {ended && dataBytesOnly(bytes, 1, bytes.size() - 1) ? BytesKind::SystemMessage : BytesKind::Malformed};
    }
    const std::size_t size = systemMessageSize(status);
    if (size == 0 || bytes.size() != size || !dataBytesOnly(bytes, 1, size))
        return {};
    return {BytesKind::SystemMessage};
}

std::vector<std::string> RtMidiInPort::listPorts()
{
    return listClientPorts<RtMidiIn>();
}

// The client keeps a pointer to `failed` for its error callback, so that bool must outlive the
// client or be replaced by another. On each failure the client is destroyed on return and
// m_apiPortName keeps its old value.
std::unique_ptr<RtMidiIn> RtMidiInPort::openClient(const std::string &wanted, bool &failed)
{
    std::unique_ptr<RtMidiIn> in = makeClient<RtMidiIn>(m_api, failed);
    if (!in)
        return nullptr;
    // RtMidi must never open a port when it lists none: its JACK back end then crashes.
    const std::vector<std::string> names = portNames(*in, failed);
    const std::optional<std::size_t> index = matchPort(names, wanted);
    if (!index)
        return nullptr;
    try {
        // Clears errors left from listing, so that the test after openPort() sees only those of
        // the opening, which RtMidi reports through the callback instead of throwing.
        failed = false;
        in->ignoreTypes(true, true, true);
        // Set before the port opens, since messages may arrive from that moment and would
        // otherwise go to RtMidi's own queue.
        in->setCallback(&RtMidiInPort::received, this);
        in->openPort(static_cast<unsigned>(*index), InputName);
    } catch (...) {
        return nullptr;
    }
    if (failed || !in->isPortOpen())
        return nullptr;
    m_apiPortName = names[*index];
    return in;
}

RtMidiInPort::RtMidiInPort(const std::string &portName, InputReceiver receiver) : m_receiver(std::move(receiver))
{
    const Target target = parseTarget(portName);
    m_api = target.api;
    m_in = openClient(target.name, m_failed);
    // Without a first success there is no keeper, so a port missing at the start is not looked for
    // again by this object.
    if (!m_in)
        return;
    m_portName = prefix(target.api) + m_apiPortName;
    m_open = true;
    if (m_api == Api::Jack)
        m_watch = std::make_unique<JackWatch>();
    m_lister = makeClient<RtMidiIn>(m_api, m_listerFailed);
    m_keeper = std::make_unique<PortKeeper>(
        keeperSteps(),
        "le clavier MIDI « " + m_portName + " » est perdu ; l'entraînement continue sans lui jusqu'à son retour",
        "le clavier MIDI « " + m_portName + " » est repris");
}

PortKeeper::Steps RtMidiInPort::keeperSteps()
{
    PortKeeper::Steps steps;
    steps.present = [this] { return present(); };
    steps.drop = [this] { drop(); };
    steps.reopen = [this] { return reopen(); };
    return steps;
}

// Says no only on evidence: the JACK server is gone, or a listing that worked lacks the name.
// Having no lister, or one that reports an error, counts as present, so that a passing failure
// does not drop a working keyboard.
bool RtMidiInPort::present()
{
    if (m_watch && m_watch->serverGone())
        return false;
    if (!m_lister)
        return true;
    const std::vector<std::string> names = portNames(*m_lister, m_listerFailed);
    return m_listerFailed || std::find(names.begin(), names.end(), m_apiPortName) != names.end();
}

void RtMidiInPort::drop()
{
    m_open = false;
    try {
        if (m_in) {
            m_in->closePort();
            m_in->cancelCallback();
        }
        m_in.reset();
        m_lister.reset();
    } catch (...) {
    }
    m_watch.reset();
}

bool RtMidiInPort::reopen()
{
    // A copy, because openClient() takes the name by reference and assigns m_apiPortName itself.
    const std::string wanted = m_apiPortName;
    bool failed = false;
    std::unique_ptr<RtMidiIn> in = openClient(wanted, failed);
    if (!in)
        return false;
    // The callback still points to the local `failed`, which ends with this method, so it is moved
    // to the member before the client is kept.
    in->setErrorCallback(recordError, &m_failed);
    m_in = std::move(in);
    if (m_api == Api::Jack)
        m_watch = std::make_unique<JackWatch>();
    m_lister = makeClient<RtMidiIn>(m_api, m_listerFailed);
    m_open = true;
    return true;
}

RtMidiInPort::~RtMidiInPort()
{
    m_keeper.reset();
    // The plural endings follow the count: 1 gives "message MIDI mal formé ignoré", 3 adds an s to
    // each of the three words. Nothing is printed for 0.
    if (const unsigned long malformed = m_malformed.load(); malformed > 0)
        std::fprintf(stderr, "accords : %lu message%s MIDI mal formé%s ignoré%s sur l'entrée %s\n", malformed,
                     malformed > 1 ? "s" : "", malformed > 1 ? "s" : "", malformed > 1 ? "s" : "",
                     m_portName.c_str());
    // Closing the port stops RtMidi's thread, so the receiver is not called afterwards.
    try {
        if (m_in) {
            m_in->closePort();
            m_in->cancelCallback();
        }
        m_in.reset();
        m_lister.reset();
    } catch (...) {
    }
}

// Static because RtMidi takes a plain function pointer; `self` is the port that openClient()
// registered. The receiver runs here, so a slow one holds up the messages behind it. Well-formed
// system messages are passed over without being counted.
void RtMidiInPort::received(double, std::vector<unsigned char> *bytes, void *self)
{
    if (!bytes)
        return;
    auto &port = *static_cast<RtMidiInPort *>(self);
    const ReadBytes read = readBytes(*bytes);
    if (read.kind == BytesKind::ChannelMessage)
        port.m_receiver(read.message);
    else if (read.kind == BytesKind::Malformed)
        ++port.m_malformed;
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/TMidi.h"

#include "base/RandomSource.h"
#include "midi/ShortMessage.h"

#include <optional>

namespace accords {

TMidi *Midi = nullptr;

namespace {

constexpr std::uint8_t ChannelCount = 16;

// The note of pair i (0-based) of a chord-notes string, or nothing when the pair is not two
// decimal digits: such a pair is silent but keeps its place in time.
std::optional<std::uint8_t> noteOfPair(const std::string &notes, std::size_t i)
{
    const char tens = notes[2 * i];
    const char units = notes[2 * i + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return std::nullopt;
    return static_cast<std::uint8_t>((tens - '0') * 10 + (units - '0'));
}

} // namespace

TMidi::TMidi(OutputPort &port, SleepFunction sleep, RandomSource &random, std::function<void()> reportNoDevice)
    : m_port(port), m_sleep(std::move(sleep)), m_random(random), m_reportNoDevice(std::move(reportNoDevice))
{
    OpenResult = Open();
}

std::int32_t TMidi::Open()
{
    if (m_port.outputCount() == 0) {
        if (m_reportNoDevice)
            m_reportNoDevice();
        return -1;
    }
    const std::int32_t result = m_port.openDefault();
    if (result == PortResult::Ok)
        Handle = reinterpret_cast<std::uintptr_t>(&m_port);
    for (std::uint8_t channel = 1; channel <= ChannelCount; ++channel)
        AllNotesOff(channel);
    return result;
}

std::int32_t TMidi::Close()
{
    for (std::uint8_t channel = 1; channel <= ChannelCount; ++channel)
        AllNotesOff(channel);
    const std::int32_t result = m_port.close();
    Handle = 0;
    return result;
}

// Without an open output the port refuses the message, as the platform does for a null
// handle; the attempt is still made and its result ignored by every caller.
std::int32_t TMidi::SendShort(std::uint32_t message) { return m_port.sendShort(message); }

void TMidi::AllNotesOff(std::uint8_t channel) { SendShort(ShortMessage::allNotesOff(channel)); }

void TMidi::PlayNote(std::uint8_t note, std::int32_t milliseconds)
{
    SendShort(ShortMessage::noteOn(note));
    m_sleep(milliseconds);
    SendShort(ShortMessage::noteOff(note));
}

void TMidi::PlayArpeggio(const std::string &notes, std::int32_t millisecondsPerNote)
{
    const std::size_t count = notes.size() / 2;
    if (count > 0)
        m_port.waitUntilReady();
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto note = noteOfPair(notes, i))
            PlayNote(*note, millisecondsPerNote);
        else
            m_sleep(millisecondsPerNote);
    }
}

void TMidi::PlayBlock(const std::string &notes, std::int32_t milliseconds)
{
    const std::size_t count = notes.size() / 2;
    m_port.waitUntilReady();
    for (std::size_t i = 0; i < count; ++i)
        if (const auto note = noteOfPair(notes, i))
            SendShort(ShortMessage::noteOn(*note));
    m_sleep(milliseconds);
    for (std::size_t i = 0; i < count; ++i)
        if (const auto note = noteOfPair(notes, i))
            SendShort(ShortMessage::noteOff(*note));
}

void TMidi::PlaySuccess() { PlayArpeggio("8687888990", 50); }

void TMidi::PlayFailure() { PlayArpeggio("3433323130", 100); }

void TMidi::PlayAbandon()
{
    for (int i = 0; i < 10; ++i)
        PlayNote(static_cast<std::uint8_t>(72 + m_random.uniform(0, 23)), 50);
}

} // namespace accords

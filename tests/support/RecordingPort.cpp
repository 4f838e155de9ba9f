// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPort.h"

#include "base/Clock.h"
#include "midi/ShortMessage.h"

#include <cstdio>

namespace accords {

// Stands in for a MIDI output by logging what it is given. The constructors fix the time source,
// the number of outputs and the result of an opening. openDefault() and close() then switch
// m_open, which sendShort() reads to decide each message's result. Refused messages are logged as
// well, and acceptedMessages() filters them out by that result.
RecordingPort::RecordingPort(std::function<long long()> milliseconds, unsigned outputCount, std::int32_t openResult)
    : m_milliseconds(std::move(milliseconds)), m_outputCount(outputCount), m_openResult(openResult)
{
}

RecordingPort::RecordingPort(const Clock &clock, unsigned outputCount, std::int32_t openResult)
    : RecordingPort(
          [&clock] {
              // The lambda holds a reference, so the clock must outlive the port. The date is left
              // out: 15:07:42.000 gives 54462000 on any day.
              const LocalDateTime now = clock.now();
              return ((now.hour * 60LL + now.minute) * 60 + now.second) * 1000 + now.millisecond;
          },
          outputCount, openResult)
{
}

std::int32_t RecordingPort::openDefault()
{
    // Counted before the outcome is known, so failed openings count too.
    ++m_openCalls;
    if (m_outputCount == 0)
        return PortResult::BadDeviceId;
    m_open = m_openResult == PortResult::Ok;
    return m_openResult;
}

std::int32_t RecordingPort::sendShort(std::uint32_t message)
{
    const std::int32_t result = m_open ? PortResult::Ok : PortResult::InvalidHandle;
    m_messages.push_back({m_milliseconds(), message, result});
    return result;
}

std::int32_t RecordingPort::sendNow(std::uint32_t message)
{
    // Noted whether or not the port is open; clearMessages() leaves this list alone.
    m_sentAtOnce.push_back(message);
    return sendShort(message);
}

std::int32_t RecordingPort::close()
{
    ++m_closeCalls;
    if (!m_open)
        return PortResult::InvalidHandle;
    m_open = false;
    return PortResult::Ok;
}

std::vector<std::uint32_t> RecordingPort::acceptedMessages() const
{
    std::vector<std::uint32_t> accepted;
    for (const Message &m : m_messages)
        if (m.result == PortResult::Ok)
            accepted.push_back(m.message);
    return accepted;
}

std::string RecordingPort::describe(std::uint32_t message)
{
    using namespace ShortMessage;
    // A name is given only when rebuilding the message from its first data byte yields the
    // identical value, so a note with another velocity falls through to the hex form.
    if (message == noteOn(data1(message)) && data1(message) < 128)
        return "on " + std::to_string(data1(message));
    if (message == noteOff(data1(message)) && data1(message) < 128)
        return "off " + std::to_string(data1(message));
    // programChange() counts programs from 1 and the data byte from 0: a byte of 40 reads "program
    // 41".
    if (message == programChange(data1(message) + 1) && data1(message) < 128)
        return "program " + std::to_string(data1(message) + 1);
    if (isAllNotesOff(message) && data2(message) == 0 && message <= 0xFFFFFFu)
        return "all off " + std::to_string(channel(message));
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(message));
    return text;
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputPort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace accords {

class Clock;

// An output port for tests: records every message offered to it, with the time it came
// and the result it got, and makes no sound.
class RecordingPort final : public OutputPort {
public:
    struct Message {
        long long milliseconds = 0; // time of the send, from the port's time source
        std::uint32_t message = 0;
        std::int32_t result = 0;    // 0 when taken, PortResult::InvalidHandle when the port was not open

        bool operator==(const Message &) const = default;
    };

    // Times from the given source, in milliseconds (for example a manual clock's elapsed time).
    explicit RecordingPort(std::function<long long()> milliseconds, unsigned outputCount = 1,
                           std::int32_t openResult = PortResult::Ok);
    // Times of day from a clock, in milliseconds since midnight.
    explicit RecordingPort(const Clock &clock, unsigned outputCount = 1, std::int32_t openResult = PortResult::Ok);

    unsigned outputCount() override { return m_outputCount; }
    std::int32_t openDefault() override;
    std::int32_t sendShort(std::uint32_t message) override;
    // Recorded as sendShort() is, and noted among those sent at once.
    std::int32_t sendNow(std::uint32_t message) override;
    std::int32_t close() override;

    const std::vector<Message> &messages() const { return m_messages; }
    // The messages that were taken (sent while the port was open), without their times.
    std::vector<std::uint32_t> acceptedMessages() const;
    // The messages sent with sendNow() (a player's keys), in order.
    const std::vector<std::uint32_t> &sentAtOnce() const { return m_sentAtOnce; }
    void clearMessages() { m_messages.clear(); }
    bool isOpen() const { return m_open; }
    int openCalls() const { return m_openCalls; }
    int closeCalls() const { return m_closeCalls; }

    // A short readable form of a message: "on 52", "off 52", "program 41", "all off 16", or the value in hex.
    static std::string describe(std::uint32_t message);

private:
    std::function<long long()> m_milliseconds;
    unsigned m_outputCount;
    std::int32_t m_openResult;
    bool m_open = false;
    int m_openCalls = 0;
    int m_closeCalls = 0;
    std::vector<Message> m_messages;
    std::vector<std::uint32_t> m_sentAtOnce;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// An output port that more than one thread may use: every call goes through one lock.
#pragma once

#include "midi/OutputPort.h"

#include <mutex>

namespace accords {

// The trainer plays on the GUI thread while a keyboard's notes are passed on from the input's
// thread: both use the port through this.
class SharedOutputPort final : public OutputPort {
public:
    explicit SharedOutputPort(OutputPort &port) : m_port(port) {}

    unsigned outputCount() override;
    std::int32_t openDefault() override;
    std::int32_t sendShort(std::uint32_t message) override;
    std::int32_t sendNow(std::uint32_t message) override;
    std::int32_t close() override;
    std::vector<Instrument> instruments() override;
    // Not under the lock: the keyboard's notes go on meanwhile.
    void waitUntilReady() override { m_port.waitUntilReady(); }

private:
    OutputPort &m_port;
    std::mutex m_mutex;
};

} // namespace accords

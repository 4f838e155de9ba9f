// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputPort.h"

#include <string>
#include <utility>

namespace accords {

// The port when nothing can sound: no outputs, nothing opens, every message is refused.
class NoOutputPort final : public OutputPort {
public:
    explicit NoOutputPort(std::string reason = {}) : m_reason(std::move(reason)) {}
    unsigned outputCount() override { return 0; }
    std::int32_t openDefault() override { return PortResult::BadDeviceId; }
    std::int32_t sendShort(std::uint32_t) override { return PortResult::InvalidHandle; }
    std::int32_t close() override { return PortResult::InvalidHandle; }
    std::string silenceReason() const override { return m_reason; }

private:
    std::string m_reason;
};

} // namespace accords

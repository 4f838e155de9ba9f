// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/SharedOutputPort.h"

namespace accords {

// Each method here holds one mutex while it forwards to the wrapped port and returns its result
// unchanged. The mutex is not recursive, so the wrapped port must not call back into this object.
unsigned SharedOutputPort::outputCount()
{
    const std::lock_guard lock(m_mutex);
    return m_port.outputCount();
}

std::int32_t SharedOutputPort::openDefault()
{
    const std::lock_guard lock(m_mutex);
    return m_port.openDefault();
}

std::int32_t SharedOutputPort::sendShort(std::uint32_t message)
{
    const std::lock_guard lock(m_mutex);
    return m_port.sendShort(message);
}

// A key struck during another thread's locked call waits for it to return.
std::int32_t SharedOutputPort::sendNow(std::uint32_t message)
{
    const std::lock_guard lock(m_mutex);
    return m_port.sendNow(message);
}

std::int32_t SharedOutputPort::close()
{
    const std::lock_guard lock(m_mutex);
    return m_port.close();
}

std::vector<Instrument> SharedOutputPort::instruments()
{
    const std::lock_guard lock(m_mutex);
    return m_port.instruments();
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/PortKeeper.h"

#include <cstdio>

namespace accords {

PortKeeper::PortKeeper(Steps steps, std::string lost, std::string back, std::chrono::milliseconds interval)
    : m_steps(std::move(steps)), m_lost(std::move(lost)), m_back(std::move(back)), m_interval(interval)
{
    m_thread = std::thread([this] { run(); });
}

PortKeeper::~PortKeeper()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PortKeeper::sayOnStandardError(const std::string &text)
{
    std::fprintf(stderr, "accords : %s\n", text.c_str());
}

void PortKeeper::run()
{
    bool open = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_wake.wait_for(lock, m_interval, [this] { return m_stopping; }))
            return;
        lock.unlock();
        if (open && !m_steps.present()) {
            m_steps.drop();
            m_steps.say(m_lost);
            open = false;
        } else if (!open && m_steps.reopen()) {
            m_steps.say(m_back);
            open = true;
        }
        lock.lock();
    }
}

} // namespace accords

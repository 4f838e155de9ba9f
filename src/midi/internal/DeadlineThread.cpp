// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/DeadlineThread.h"

namespace accords {

DeadlineThread::DeadlineThread(Check check) : m_check(std::move(check)), m_thread([this] { run(); }) {}

DeadlineThread::~DeadlineThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DeadlineThread::arm(TimePoint deadline)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_deadline && *m_deadline <= deadline)
            return;
        m_deadline = deadline;
    }
    m_wake.notify_one();
}

void DeadlineThread::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_wake.wait(lock);
            continue;
        }
        if (m_wake.wait_until(lock, *m_deadline) == std::cv_status::no_timeout)
            continue; // stopped, re-armed earlier, or woken spuriously: look again
        m_deadline.reset();
        // The check runs unlocked: it may take the caller's own lock, whose holder may be
        // arming meanwhile.
        lock.unlock();
        const std::optional<TimePoint> next = m_check();
        lock.lock();
        if (next && (!m_deadline || *next < *m_deadline))
            m_deadline = next;
    }
}

} // namespace accords

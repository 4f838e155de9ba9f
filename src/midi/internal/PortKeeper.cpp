// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/PortKeeper.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace accords {

// What the keeper's thread uses: shared with the keeper, so that a thread left behind by
// stop() still has it.
struct PortKeeper::Shared {
    Steps steps;
    std::string lost;
    std::string back;
    std::chrono::milliseconds interval;
    // Guards stopping and ended. It is released while a step runs, so that a blocked step cannot
    // hold up stop() past its bound.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool ended = false;
    std::thread thread;

    void run();
};

PortKeeper::PortKeeper(Steps steps, std::string lost, std::string back, std::chrono::milliseconds interval,
                       std::chrono::milliseconds stopBound)
    : m_shared(std::make_shared<Shared>()), m_stopBound(stopBound)
{
    m_shared->steps = std::move(steps);
    m_shared->lost = std::move(lost);
    m_shared->back = std::move(back);
    m_shared->interval = interval;
    // Started last, once the fields it reads are set; the captured pointer keeps Shared alive
    // after a detach.
    m_shared->thread = std::thread([shared = m_shared] { shared->run(); });
}

PortKeeper::~PortKeeper() { stop(); }

bool PortKeeper::stop()
{
    // A later call, such as the destructor's after an explicit stop(), returns the first result:
    // the thread can be joined or detached only once.
    if (m_stopped)
        return m_ended;
    m_stopped = true;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->wake.notify_all();
        // The wait releases the mutex, which the thread needs to see stopping and set ended.
        m_ended = m_shared->wake.wait_for(lock, m_stopBound, [this] { return m_shared->ended; });
    }
    if (m_ended)
        m_shared->thread.join();
    else
        m_shared->thread.detach();
    return m_ended;
}

void PortKeeper::sayOnStandardError(const std::string &text)
{
    std::fprintf(stderr, "accords : %s\n", text.c_str());
}

void PortKeeper::Shared::run()
{
    // The port is taken as open at the start, so back is never said before lost.
    bool open = true;
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, interval, [this] { return stopping; })) {
        lock.unlock();
        if (open && !steps.present()) {
            steps.drop();
            open = false;
            // The drop may have outlasted stop(), so stopping is read again before anything is
            // said; the break leaves with the mutex held, as the end of run() needs.
            lock.lock();
            if (stopping)
                break;
            lock.unlock();
            steps.say(lost);
        } else if (!open && steps.reopen()) {
            open = true;
            lock.lock();
            if (stopping)
                break;
            lock.unlock();
            steps.say(back);
        }
        lock.lock();
    }
    ended = true;
    wake.notify_all();
}

} // namespace accords

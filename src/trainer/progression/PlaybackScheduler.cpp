// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/PlaybackScheduler.h"

#include <chrono>

namespace accords {

// Shares one timeline between the callers and a playing thread, with m_mutex guarding it and each
// send. play() puts events on the steady clock and wakes the thread, which sends what is due and
// sleeps until the next time. Because sends happen under the lock, the Send function must not call
// back into this scheduler.
PlaybackScheduler::PlaybackScheduler(Send send) : m_send(std::move(send)), m_thread([this] { run(); }) {}

PlaybackScheduler::~PlaybackScheduler()
{
    {
        std::lock_guard lock(m_mutex);
        for (const NoteEvent &off : m_timeline.clear(nowMilliseconds()))
            m_send(off.note, false);
        // Set under the lock so that run() cannot miss it between its test and its wait. The join
        // comes after unlocking, as the thread needs the mutex to leave its wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

long long PlaybackScheduler::nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void PlaybackScheduler::play(const std::vector<NoteEvent> &events, bool over)
{
    {
        std::lock_guard lock(m_mutex);
        const long long start = nowMilliseconds();
        if (!over)
            for (const NoteEvent &off : m_timeline.clear(start))
                m_send(off.note, false);
        std::vector<NoteEvent> timed = events;
        for (NoteEvent &event : timed)
            event.milliseconds += start;
        m_timeline.add(timed);
    }
    // The new events may fall before the time the thread is sleeping towards, so it must look
    // again.
    m_wake.notify_all();
}

void PlaybackScheduler::stop()
{
    // No wake-up is needed: the thread finds nothing due at its old time and waits again.
    std::lock_guard lock(m_mutex);
    for (const NoteEvent &off : m_timeline.clear(nowMilliseconds()))
        m_send(off.note, false);
}

bool PlaybackScheduler::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_timeline.busy();
}

void PlaybackScheduler::run()
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        for (const NoteEvent &event : m_timeline.takeDue(nowMilliseconds()))
            m_send(event.note, event.on);
        // Waiting releases the mutex, letting callers in. An early wake-up is harmless, as the
        // loop checks the times afresh.
        if (const auto next = m_timeline.nextDue())
            m_wake.wait_until(lock, steady_clock::time_point(milliseconds(*next)));
        else
            m_wake.wait(lock);
    }
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// Plays timed notes on a thread of its own, so that the window that asks never waits for them; stops them at once.
#pragma once

#include "trainer/progression/NoteTimeline.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace accords {

// The output's side of our windows' sound: play() returns at once and the notes go out on the
// scheduler's thread at their times, counted from the play() call on the steady clock (no
// drift: each time is from that start, not from the note before). stop() silences at once,
// on the caller's thread, before it returns.
class PlaybackScheduler {
public:
    // Sends one note on or off; called from the scheduler's thread and from the callers of
    // stop(), never two at a time. The output it sends to must take calls from those threads
    // (see SharedOutputPort).
    using Send = std::function<void(int note, bool on)>;

    explicit PlaybackScheduler(Send send);
    // Silences what sounds and stops the thread.
    ~PlaybackScheduler();
    PlaybackScheduler(const PlaybackScheduler &) = delete;
    PlaybackScheduler &operator=(const PlaybackScheduler &) = delete;

    // Plays events (times in ms from now) in place of what plays (silenced first), or over
    // it when over is true.
    void play(const std::vector<NoteEvent> &events, bool over = false);
    // Silences what plays and drops what was still to come.
    void stop();
    // Whether a note is still to come or sounding.
    bool busy() const;

private:
    void run();
    static long long nowMilliseconds();

    Send m_send;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    NoteTimeline m_timeline;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the members above exist
};

} // namespace accords

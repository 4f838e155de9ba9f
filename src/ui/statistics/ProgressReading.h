// SPDX-License-Identifier: GPL-3.0-or-later
// The progress plots' points, read off the window's thread.
#pragma once

#include "history/queries/HistoryQueries.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace accords {

// Reads the series of a history file through a connection of its own, on a thread of its
// own, and brings them down to at most MaxPoints points; `done` then gets them on the thread
// that made this object (its event loop). One reading at a time: a reading asked while
// another runs replaces any still waiting and starts when that one ends, whose points are
// then dropped, so that only the latest asked is shown.
class ProgressReading : public QObject {
public:
    // A plot of 2,000 points draws in a few milliseconds; the widest plot is 900 pixels.
    static constexpr std::size_t MaxPoints = 2000;
    using Done = std::function<void(std::vector<ProgressPoint>)>;

    ProgressReading(Done done, QObject *parent);
    // Waits for a reading under way (a fraction of a second at a million answers).
    ~ProgressReading() override;

    void read(std::filesystem::path file, HistoryFilter filter);
    // Whether a reading runs or waits.
    bool busy() const { return m_thread.joinable(); }

private:
    struct Request {
        std::filesystem::path file;
        HistoryFilter filter;
    };

    void start(Request request);
    void finished(std::vector<ProgressPoint> points);

    Done m_done;
    std::optional<Request> m_waiting;
    std::thread m_thread;
};

} // namespace accords

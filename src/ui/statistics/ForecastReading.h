// SPDX-License-Identifier: GPL-3.0-or-later
// The "Prévisions", read off the window's thread.
#pragma once

#include "review/MemoryForecast.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace accords {

// Replays the whole history of a file (readForecastReviews) through a connection of its own,
// on a thread of its own, and weighs the reviews from fromDay on; `done` then gets the
// forecast on the thread that made this object. One reading at a time, as ProgressReading:
// one asked meanwhile replaces any waiting and the latest asked is the one shown.
class ForecastReading : public QObject {
public:
    using Done = std::function<void(const MemoryForecast &)>;

    ForecastReading(Done done, QObject *parent);
    ~ForecastReading() override;

    void read(std::filesystem::path file, std::int64_t fromDay);
    bool busy() const { return m_thread.joinable(); }

private:
    struct Request {
        std::filesystem::path file;
        std::int64_t fromDay = 0;
    };

    void start(Request request);
    void finished(const MemoryForecast &forecast);

    Done m_done;
    std::optional<Request> m_waiting;
    std::thread m_thread;
};

} // namespace accords

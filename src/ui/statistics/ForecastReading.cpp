// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ForecastReading.h"

#include "history/queries/MemoryForecastQuery.h"

#include <QMetaObject>

namespace accords {

// Computes a forecast on a worker thread and hands it to the callback on the object's own thread.
// A joinable m_thread marks a reading in progress; finished() joins it, then starts the waiting
// request or delivers the result.
ForecastReading::ForecastReading(Done done, QObject *parent) : QObject(parent), m_done(std::move(done)) {}

ForecastReading::~ForecastReading()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ForecastReading::read(std::filesystem::path file, std::int64_t fromDay)
{
    Request request{std::move(file), fromDay};
    // With A running, B then C asked: C overwrites B, A's result is dropped, and only C reaches
    // m_done.
    if (m_thread.joinable())
        m_waiting = std::move(request);
    else
        start(std::move(request));
}

void ForecastReading::start(Request request)
{
    m_thread = std::thread([this, request = std::move(request)] {
        MemoryForecast forecast = memoryForecast(readForecastReviews(request.file), request.fromDay);
        // Queued, so that finished() does not run on the worker, which could not join itself.
        QMetaObject::invokeMethod(
            this, [this, forecast = std::move(forecast)] { finished(forecast); }, Qt::QueuedConnection);
    });
}

void ForecastReading::finished(const MemoryForecast &forecast)
{
    m_thread.join();
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
        return;
    }
    m_done(forecast);
}

} // namespace accords

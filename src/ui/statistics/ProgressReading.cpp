// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ProgressReading.h"

#include <QMetaObject>

namespace accords {

// A joinable m_thread marks a reading as under way: read() starts one or parks its request in
// m_waiting, the worker posts its points back as a queued call, and finished() joins, then starts
// the parked request or hands the points to m_done.
ProgressReading::ProgressReading(Done done, QObject *parent) : QObject(parent), m_done(std::move(done)) {}

ProgressReading::~ProgressReading()
{
    // Its result, posted to this object, goes with it.
    if (m_thread.joinable())
        m_thread.join();
}

void ProgressReading::read(std::filesystem::path file, HistoryFilter filter)
{
    Request request{std::move(file), filter};
    if (m_thread.joinable())
        m_waiting = std::move(request);
    else
        start(std::move(request));
}

void ProgressReading::start(Request request)
{
    m_thread = std::thread([this, request = std::move(request)] {
        std::vector<ProgressPoint> points =
            progressPoints(readSeries(request.file, request.filter), MaxPoints, localDayNumber);
        QMetaObject::invokeMethod(
            this, [this, points = std::move(points)]() mutable { finished(std::move(points)); }, Qt::QueuedConnection);
    });
}

void ProgressReading::finished(std::vector<ProgressPoint> points)
{
    // Posting was the worker's last act, so this wait is short. It must precede start(): assigning
    // to a joinable std::thread ends the program.
    m_thread.join();
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
        return;
    }
    m_done(std::move(points));
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeferredHistory.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace accords {

DeferredHistory::DeferredHistory(HistoryClocks clocks) : m_clocks(std::move(clocks)) {}

DeferredHistory::~DeferredHistory() = default;

HistoryStore &DeferredHistory::store()
{
    if (!m_store) {
        m_store = std::make_unique<HistoryStore>(HistoryStore::defaultFile(), m_clocks.utcMilliseconds());
        // A repair runs on a thread of its own; its end is taken on this object's thread.
        m_store->whenRepairEnds([this] {
            QMetaObject::invokeMethod(this, [this] { m_store->settleRepair(); }, Qt::QueuedConnection);
        });
        if (m_store->available())
            checkWholeFile();
    }
    return *m_store;
}

void DeferredHistory::checkWholeFile()
{
    // The file checked is the one open now: if damage met meanwhile puts it aside, the
    // check's answer is about a file no longer written and is dropped.
    const std::optional<std::filesystem::path> asideBefore = m_store->movedAside();
    m_check = std::make_unique<HistoryFileCheck>(m_store->file(), [this, asideBefore](HistoryCheck result) {
        if (result != HistoryCheck::Damaged)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, asideBefore] {
                if (m_store->movedAside() == asideBefore)
                    m_store->damageFound();
            },
            Qt::QueuedConnection);
    });
}

HistoryRecorder &DeferredHistory::recorder()
{
    if (!m_recorder)
        m_recorder = std::make_unique<HistoryRecorder>(store(), m_clocks);
    return *m_recorder;
}

void DeferredHistory::openAfterFirstFrame(QWidget &window)
{
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(this);
    else
        QTimer::singleShot(0, this, [this] { recorder(); });
}

bool DeferredHistory::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWindow *>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed()) {
        window->removeEventFilter(this);
        // Queued: the expose event paints the first frame before this runs.
        QTimer::singleShot(0, this, [this] { recorder(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace accords

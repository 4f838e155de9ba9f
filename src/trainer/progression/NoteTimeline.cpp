// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/NoteTimeline.h"

namespace accords {

// Keeps pending events in time order and counts how often each note is on. takeDue() moves events
// out and updates the counts, from which clear() makes the note offs needed for silence.
void NoteTimeline::add(const std::vector<NoteEvent> &events)
{
    for (const NoteEvent &event : events)
        m_events.emplace(event.milliseconds, event); // after the events of the same time
}

std::vector<NoteEvent> NoteTimeline::clear(long long nowMs)
{
    m_events.clear();
    std::vector<NoteEvent> offs;
    // A note turned on twice gets two note offs, matching each note on.
    for (const auto &[note, count] : m_sounding)
        for (int i = 0; i < count; ++i)
            offs.push_back({nowMs, note, false});
    m_sounding.clear();
    return offs;
}

std::vector<NoteEvent> NoteTimeline::takeDue(long long nowMs)
{
    std::vector<NoteEvent> due;
    while (!m_events.empty() && m_events.begin()->first <= nowMs) {
        // Copied, because erasing the entry would invalidate a reference to it.
        const NoteEvent event = m_events.begin()->second;
        m_events.erase(m_events.begin());
        if (event.on) {
            ++m_sounding[event.note];
        } else {
            const auto found = m_sounding.find(event.note);
            if (found == m_sounding.end())
                continue; // already silenced: nothing to turn off
            // Entries at zero are removed, since busy() takes any entry left as a sounding note.
            if (--found->second == 0)
                m_sounding.erase(found);
        }
        due.push_back(event);
    }
    return due;
}

std::optional<long long> NoteTimeline::nextDue() const
{
    if (m_events.empty())
        return std::nullopt;
    return m_events.begin()->first;
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// Notes to send at given times, taken as they fall due; what still sounds is known, so that it can be silenced at once.
#pragma once

#include <map>
#include <optional>
#include <vector>

namespace accords {

// A note going on or off at a time in milliseconds (relative or absolute, as the user says).
struct NoteEvent {
    long long milliseconds = 0;
    int note = 0; // MIDI note number
    bool on = true;

    friend bool operator==(const NoteEvent &, const NoteEvent &) = default;
};

// Events kept in time order; events of the same time keep the order they were added in (a
// step's note offs before the next step's note ons). No thread, no clock: the caller says
// what time it is.
class NoteTimeline {
public:
    // Adds events at their own times (absolute).
    void add(const std::vector<NoteEvent> &events);
    // Drops every event still to come and returns the note offs of the notes sounding, at
    // nowMs: sent at once, they silence all that this timeline played.
    std::vector<NoteEvent> clear(long long nowMs);
    // Takes the events due at or before nowMs, in order.
    std::vector<NoteEvent> takeDue(long long nowMs);
    // The time of the next event, none when nothing is left.
    std::optional<long long> nextDue() const;
    // Whether an event is left or a note it turned on is still on.
    bool busy() const { return !m_events.empty() || !m_sounding.empty(); }

private:
    std::multimap<long long, NoteEvent> m_events;
    std::map<int, int> m_sounding; // note -> how many times it is on
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// Gathers the keys of a MIDI keyboard into chords: notes struck together, judged once every key is up.
#pragma once

#include <optional>
#include <set>
#include <vector>

namespace accords {

// Notes struck within StrikeWindow of the first one make one chord; the chord is complete
// when every key is up again. A note struck later while keys are still down starts the next
// chord, and the earlier strikes are dropped: only the last chord counts. Times are
// milliseconds of a steady clock, given by the caller.
class NoteGrouping {
public:
    static constexpr long long StrikeWindow = 150;

    // A key goes down at the given time.
    void noteOn(int note, long long milliseconds);
    // A key comes up. When it was the last key down, the chord's notes (ascending, each
    // once) come back and the next strike starts a new chord.
    std::optional<std::vector<int>> noteOff(int note);

    // Forgets the keys down and the notes struck (the input port went away).
    void clear();

    bool keysDown() const { return !m_down.empty(); }

private:
    std::set<int> m_down;
    std::set<int> m_struck;
    long long m_firstStrike = 0;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/NoteGrouping.h"

namespace accords {

// Strikes enter both the held and the struck set; releases take from the held one alone, and the
// release that empties it hands back the struck set as the chord.
void NoteGrouping::noteOn(int note, long long milliseconds)
{
    if (m_struck.empty() || milliseconds - m_firstStrike > StrikeWindow) {
        m_struck.clear();
        m_firstStrike = milliseconds;
    }
    m_struck.insert(note);
    m_down.insert(note);
}

std::optional<std::vector<int>> NoteGrouping::noteOff(int note)
{
    // A release with no recorded strike gives nothing, even when no key is down.
    if (m_down.erase(note) == 0 || !m_down.empty())
        return std::nullopt;
    std::vector<int> chord(m_struck.begin(), m_struck.end());
    m_struck.clear();
    return chord;
}

void NoteGrouping::clear()
{
    m_down.clear();
    m_struck.clear();
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/TMidiProgressionSound.h"

#include "midi/TMidi.h"
#include "theory/Voicing.h"

namespace accords {

// Plays the progression exercise's steps and jingles by handing each to a TMidi call. play picks
// the call from the number of notes in the step, in the order given, and jingle maps each outcome
// to one short tune.
void TMidiProgressionSound::play(const std::vector<SoundStep> &steps)
{
    for (const SoundStep &step : steps) {
        // The empty step is tested first because front() needs at least one note.
        if (step.notes.empty())
            m_midi.PlayArpeggio("  ", step.milliseconds); // a pair of blanks keeps its time in silence
        else if (step.notes.size() == 1)
            m_midi.PlayNote(static_cast<std::uint8_t>(step.notes.front()), step.milliseconds);
        else
            m_midi.PlayBlock(chordNotesText(step.notes), step.milliseconds);
    }
}

void TMidiProgressionSound::jingle(ProgressionJingle jingle)
{
    switch (jingle) {
    case ProgressionJingle::ChordRight:
        m_midi.PlayArpeggio("848891", 50);
        break;
    case ProgressionJingle::Wrong:
        m_midi.PlayFailure();
        break;
    case ProgressionJingle::Final:
        m_midi.PlaySuccess();
        break;
    case ProgressionJingle::GivenUp:
        m_midi.PlayAbandon();
        break;
    }
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace accords {

// The voicing number (1 .. 5) of askedChord whose notes over their bass are chordNotes (two
// digits a note, bass first); 0 when none is.
int voicingNumberOf(int askedChord, std::string_view chordNotes);

// The chord a learner pressed, to compare with the one asked: chordType in the voicing of
// the question's number (so of the same width) over the question's bass, as a chord-notes
// string. When the question's voicing cannot be told (no question yet), voicing 1 over a
// bass of 52. A chord whose top note would pass 99 (two digits) sounds an octave lower.
std::string comparisonChordNotes(int askedChord, std::string_view chordNotes, int chordType);

} // namespace accords

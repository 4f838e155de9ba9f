// SPDX-License-Identifier: GPL-3.0-or-later
// What the progression exercise plays: timed steps of notes and its jingles, through this interface.
#pragma once

#include "theory/progression/FourVoices.h"

#include <vector>

namespace accords {

// Notes sounding together for a time; no notes is a rest.
struct SoundStep {
    std::vector<int> notes;
    int milliseconds = 0;

    friend bool operator==(const SoundStep &, const SoundStep &) = default;
};

enum class ProgressionJingle {
    ChordRight, // a short rising jingle: the pair is right, the next slot comes
    Wrong,      // the failure jingle
    Final,      // the last chord is right
    GivenUp,    // the progression is given up
};

class ProgressionSound {
public:
    virtual ~ProgressionSound() = default;
    // Plays the steps one after the other and returns when the last has sounded.
    virtual void play(const std::vector<SoundStep> &steps) = 0;
    virtual void jingle(ProgressionJingle jingle) = 0;
};

inline constexpr int SlowestTempo = 40;
inline constexpr int FastestTempo = 160;
inline constexpr int DefaultTempo = 60;

// One beat at tempo (beats a minute, 40 .. 160), in ms: 1000 at 60.
int beatMilliseconds(int tempo);

// The chords as steps: block chords of one beat, or arpeggiated, bass to soprano, half a beat
// a note.
std::vector<SoundStep> chordSteps(const std::vector<FourVoices> &chords, bool arpeggiated, int tempo);

// The bass line alone, one beat a note.
std::vector<SoundStep> bassSteps(const std::vector<FourVoices> &chords, int tempo);

} // namespace accords

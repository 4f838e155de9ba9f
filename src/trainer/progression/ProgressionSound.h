// SPDX-License-Identifier: GPL-3.0-or-later
// What the progression exercise plays: timed steps of notes and its jingles, through this interface.
#pragma once

#include "theory/progression/FourVoices.h"
#include "trainer/progression/NoteTimeline.h"

#include <vector>

namespace accords {

class RandomSource;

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

// Never blocks: what is asked to sound starts and the call returns at once.
class ProgressionSound {
public:
    virtual ~ProgressionSound() = default;
    // Plays the steps one after the other, in place of what sounds.
    virtual void play(const std::vector<SoundStep> &steps) = 0;
    // Sounds the jingle over what sounds.
    virtual void jingle(ProgressionJingle jingle) = 0;
    // Silences at once all that sounds or was still to come.
    virtual void stop() = 0;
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

// How long the steps sound, in ms.
long long stepsMilliseconds(const std::vector<SoundStep> &steps);

// The steps as notes on and off, in ms from the first step's start: a step's notes go on at
// its start and off at its end, before the next step's go on.
std::vector<NoteEvent> noteEvents(const std::vector<SoundStep> &steps);

// The jingle's notes: right, three rising notes (84 88 91) of 50 ms; wrong, the trainer's
// failure (34 down to 30, 100 ms each); final, its success (86 to 90, 50 ms each); given up,
// its abandon (ten notes drawn from 72 to 95, 50 ms each).
std::vector<SoundStep> jingleSteps(ProgressionJingle jingle, RandomSource &random);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation's cycle: "?" plays a progression, the student writes its bass, soprano and figures within the hearings allowed, "Corriger" marks it, STOP gives up.
#pragma once

#include "base/ObserverList.h"
#include "theory/progression/ProgressionDraw.h"
#include "trainer/dictation/DictationEntry.h"
#include "trainer/dictation/DictationHearings.h"
#include "trainer/dictation/DictationMarking.h"
#include "trainer/dictation/DictationObserver.h"
#include "trainer/progression/ProgressionExercise.h"

#include <optional>

namespace accords {

class RandomSource;

enum class DictationState {
    Idle,      // nothing asked yet
    Writing,   // asked, being written
    Corrected, // "Corriger": marked
    GivenUp,   // STOP: marked as it stood, the corrigé shown
};

// The progression exercise's settings (level, modes, tempo, style) apply as they do there.
// The cycle tells its observers (DictationObserver) of each event as it happens: asked, each
// change to what is written (through the operations below, never through entry()), marked.
class DictationExercise {
public:
    DictationExercise(ProgressionSound &sound, RandomSource &random);

    // Observers are told in the order they were added (ObserverList); each must outlive the
    // exercise or be removed first.
    void addObserver(DictationObserver &observer) { m_observers.add(observer); }
    void removeObserver(DictationObserver &observer) { m_observers.remove(observer); }

    void setSettings(const ProgressionSettings &settings) { m_settings = settings; }
    const ProgressionSettings &settings() const { return m_settings; }
    // 0 for unlimited, or 3, 4, 6: from the next dictation.
    void setHearingLimit(int limit) { m_hearingLimit = limit; }
    int hearingLimit() const { return m_hearingLimit; }

    DictationState state() const { return m_state; }
    bool writing() const { return m_state == DictationState::Writing; }

    // Draws a progression (or takes the one given), plays the cadence, a beat of rest and the
    // progression: the first hearing. Nothing while one is being written.
    void ask();
    void ask(const Progression &progression);

    // The progression again, the cadence, the bass alone: each counted as the hearings say;
    // false when none is left (nothing plays).
    bool replay();
    bool playCadence();
    bool playBass();

    // Writing, as DictationEntry's operations of the same names do, each told as a change;
    // while no dictation is being written nothing is written or told (refused, with no word).
    EntryResult letter(int letter);
    EntryResult semitone(int direction);
    EntryResult octave(int direction);
    EntryResult clear();
    EntryResult place(int measure, bool treble, int staffStep);
    // Keys of the MIDI keyboard, one or several played together (DictationEntry::enterChord).
    EntryResult playNotes(const std::vector<int> &pitches);
    void move(int delta);
    void moveTo(int measure, int voice);
    void switchVoice();
    // The figure (a cell of the grid, 1 .. 40) of the measure under the cursor.
    void setFigure(int chordType);

    // Marks what was written: "Corriger" once every measure is filled (false before), or STOP
    // as it stands.
    bool correct();
    void giveUp();

    const Progression &progression() const { return m_progression; }
    const DictationEntry &entry() const { return *m_entry; }
    bool hasEntry() const { return m_entry.has_value(); }
    const DictationHearings &hearings() const { return m_hearings; }
    const DictationMarks &marks() const { return m_marks; }

private:
    void mark(DictationState state);
    template <typename Change> EntryResult change(Change change);
    bool heard(bool taken);

    ProgressionSound &m_sound;
    RandomSource &m_random;
    ObserverList<DictationObserver> m_observers;
    ProgressionSettings m_settings;
    int m_hearingLimit = DefaultHearingLimit;
    DictationState m_state = DictationState::Idle;
    Progression m_progression;
    std::optional<DictationEntry> m_entry;
    DictationHearings m_hearings;
    DictationMarks m_marks;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The question cycle of the progression exercise: ask, answer each chord by degree and figure, give up, score.
#pragma once

#include "base/ObserverList.h"
#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/progression/ProgressionObserver.h"
#include "trainer/progression/ProgressionSound.h"

#include <string>
#include <vector>

namespace accords {

class Clock;
class RandomSource;

struct ProgressionSettings {
    int level = 1; // 1 .. 4
    ModeChoice modes = ModeChoice::Both;
    int tempo = DefaultTempo; // beats a minute, 40 .. 160
    bool arpeggiated = false;

    friend bool operator==(const ProgressionSettings &, const ProgressionSettings &) = default;
};

// As the history keeps it: 0 open, 1 right, 2 given up.
enum class SlotOutcome { Open = 0, Right = 1, GivenUp = 2 };

// One chord of the progression asked, and how it was answered.
struct ProgressionSlot {
    ChordInKey asked;
    int pressCount = 0; // figure presses judged on this chord
    int wrongDegreePresses = 0; // of them, wrong by their degree (the others wrong were wrong by their figure)
    bool firstPressRight = false;
    ChordInKey firstPress{0, 0}; // the pair of the first judged press; degree 0 before it
    SlotOutcome outcome = SlotOutcome::Open;
    long long reflectionMs = 0; // from the slot becoming active to its right press or give-up
};

struct ProgressionScore {
    int progressions = 0;   // asked
    int chordsDone = 0;     // right or given up
    int rightFirst = 0;     // right at the first press
    int wrongPresses = 0;
    int givenUp = 0;        // chords
    int timedChords = 0;    // chords whose reflection counts in the mean
    long long reflectionMs = 0;
};

// Out of 20: chords right at the first press over chords done, rounded as the trainer keeps
// its mark; no mark (21) before a chord is done.
double progressionMark(const ProgressionScore &score);

// Mean reflection per timed chord, in seconds (0 when none).
double meanChordSeconds(const ProgressionScore &score);

struct ProgressionScoreTexts {
    std::string progressions; // "Enchaînements : 3"
    std::string rightFirst;   // "Justes du premier coup : 11"
    std::string wrong;        // "Fausses : 2"
    std::string givenUp;      // "Abandonnés : 1"
    std::string mark;         // "Note : 15,71" or "Note :" before any chord is done
    std::string meanTime;     // "Réflexion moy. : 2,5 sec." or "Réflexion moy. :"
};

ProgressionScoreTexts progressionScoreTexts(const ProgressionScore &score, char decimalSeparator);

// Which part of a wrong pair was wrong: the degree (whatever the figure) or, the degree right,
// the figure.
enum class WrongPart { None, Degree, Figure };

// What a press did.
enum class PressVerdict {
    Ignored,      // no progression pending, or a figure before any degree
    DegreeChosen, // the degree waits for its figure
    Wrong,        // the pair is wrong: counted, the slot stays
    Right,        // the pair is right: the next slot is active
    Finished,     // the pair is right and it was the last chord
};

// The cycle tells its observers (ProgressionObserver) of each event as it happens; its sound
// never blocks (ProgressionSound).
class ProgressionExercise {
public:
    ProgressionExercise(ProgressionSound &sound, const Clock &clock, RandomSource &random);

    // Observers are told in the order they were added (ObserverList); each must outlive the
    // exercise or be removed first.
    void addObserver(ProgressionObserver &observer);
    void removeObserver(ProgressionObserver &observer);

    // The settings chosen: they apply from the next progression asked.
    const ProgressionSettings &settings() const { return m_settings; }
    void setSettings(const ProgressionSettings &settings);
    // Those of the progression last asked (the chosen ones before any): its replays keep its
    // tempo and style, and the grid keeps the rows of its level until it ends.
    const ProgressionSettings &askedSettings() const { return m_slots.empty() ? m_settings : m_asked; }
    // The grid's level in play: the asked one while a progression is pending, else the chosen one.
    int levelInPlay() const { return m_pending ? m_asked.level : m_settings.level; }

    // Draws a progression, starts the cadence, a beat of rest and the progression, and makes
    // the first slot active: its reflection starts when the sound will have ended.
    void ask();
    // Asks the given progression, as ask() does once it has drawn one.
    void ask(const Progression &progression);

    bool pending() const { return m_pending; }
    const Progression &progression() const { return m_progression; }
    const std::vector<ProgressionSlot> &chordSlots() const { return m_slots; }
    int activeSlot() const { return m_pending ? m_active : -1; } // 0-based, -1 when none
    int chosenDegree() const { return m_degree; }                 // 0 when none
    // Which part the last wrong press had wrong; None once a press is right or a new
    // progression is asked.
    WrongPart lastWrongPart() const { return m_wrongPart; }
    // The pair of the last figure press judged (degree 0 before any).
    ChordInKey lastPress() const { return m_lastPress; }

    PressVerdict pressDegree(int degree);     // 1 .. 7
    PressVerdict pressFigure(int chordType);  // 1 .. 40: judges the pair
    // Silences the sound; every slot left is given up; the progression ends.
    void giveUp();
    // The window closes: the sound stops at once; a pending progression ends with its chords
    // not answered left open.
    void leave();

    // Sounds of the progression last asked, at its own tempo and in its own style (nothing
    // before the first), each in place of what sounds.
    void replay();
    void replayCadence();
    void playBass();
    void playChord(int slot);

    const ProgressionScore &score() const { return m_score; }
    void clearScore() { m_score = {}; }

private:
    void activate(int slot, long long reflectionStart);
    void endSlot(SlotOutcome outcome);
    void end(ProgressionEnd how);

    ProgressionSound &m_sound;
    const Clock &m_clock;
    RandomSource &m_random;
    ObserverList<ProgressionObserver> m_observers;
    ProgressionSettings m_settings;
    ProgressionSettings m_asked;
    Progression m_progression;
    std::vector<ProgressionSlot> m_slots;
    bool m_pending = false;
    int m_active = 0;
    int m_degree = 0;
    WrongPart m_wrongPart = WrongPart::None;
    ChordInKey m_lastPress{0, 0};
    long long m_activeSince = 0; // steady ms; may lie ahead while the progression sounds
    ProgressionScore m_score;
};

} // namespace accords

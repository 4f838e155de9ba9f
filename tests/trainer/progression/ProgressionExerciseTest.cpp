// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's cycle: what it plays, how presses are judged, counted and timed.
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "base/RandomSource.h"
#include "trainer/progression/ProgressionExercise.h"
#include "trainer/progression/ProgressionSettingsText.h"

#include <map>
#include <optional>

#include <gtest/gtest.h>

#include <numeric>

using namespace accords;

namespace {

// Records what is played, returning at once as the program's sound does.
struct Fixture {
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{42};
    // Must stay declared after the sound, the clock and the generator: members are built in
    // declaration order and destroyed in reverse, so the exercise is given finished objects that
    // outlive it.
    ProgressionExercise exercise{sound, clock, random};
    Progression cadence; // I IV V I in C major

    Fixture()
    {
        // A generator of its own, so realising the cadence takes no draws from the one handed to
        // the exercise.
        RandomSource voicing(7);
        cadence = realiseProgression({0, Mode::Major}, 0, voicing);
    }

    // Asks and lets the whole sound go by, as a listener does before answering.
    void askAndListen()
    {
        exercise.ask(cadence);
        // Moves the clock by the total length of the steps just played, so later waits count in
        // full as reflection. For the cadence at tempo 60 that is 9 steps of 1000 ms, or 9000 ms.
        clock.advanceMilliseconds(stepsMilliseconds(sound.played.back()));
    }
};

// One step of a script: a press, a wait, or giving up.
struct Act {
    char kind; // 'd' degree, 'f' figure, 'w' wait ms, 'g' give up
    int value = 0;
};

} // namespace

TEST(ProgressionSound, stepsByStyleAndTempo)
{
    const std::vector<FourVoices> chords = {{48, 55, 64, 72}, {53, 57, 65, 72}};
    // A block chord is one step holding four notes for one beat: 60000 / 60 = 1000 ms.
    EXPECT_EQ(chordSteps(chords, false, 60),
              (std::vector<SoundStep>{{{48, 55, 64, 72}, 1000}, {{53, 57, 65, 72}, 1000}}));
    const auto arpeggio = chordSteps(chords, true, 120);
    // Two chords of four notes make eight steps. A beat at 120 lasts 500 ms and an arpeggiated
    // note takes half of it, 250 ms. The size is asserted first because the lines below index into
    // the list.
    ASSERT_EQ(arpeggio.size(), 8U);
    EXPECT_EQ(arpeggio[0], (SoundStep{{48}, 250}));
    EXPECT_EQ(arpeggio[3], (SoundStep{{72}, 250}));
    // The bass alone keeps the full beat: 60000 / 40 = 1500 ms.
    EXPECT_EQ(bassSteps(chords, 40), (std::vector<SoundStep>{{{48}, 1500}, {{53}, 1500}}));
    // Unbounded, a tempo of 10 would give 6000 ms and 500 would give 120 ms. The results match
    // tempos of 40 and 160, the range that the stored settings accept too.
    EXPECT_EQ(beatMilliseconds(10), 1500);  // held to the slowest tempo
    EXPECT_EQ(beatMilliseconds(500), 375);  // and to the fastest
}

TEST(ProgressionExercise, askPlaysTheCadenceARestThenTheProgression)
{
    Fixture f;
    f.exercise.ask(f.cadence);
    ASSERT_EQ(f.sound.played.size(), 1U);
    const auto &steps = f.sound.played[0];
    // Four cadence chords, one rest and four progression chords.
    ASSERT_EQ(steps.size(), 9U);
    // The rest is a step without notes that lasts one beat, so it sits at index 4 and the
    // progression starts at index 5.
    EXPECT_EQ(steps[4], (SoundStep{{}, 1000}));
    EXPECT_EQ(steps[5].notes, std::vector<int>(f.cadence.voices[0].begin(), f.cadence.voices[0].end()));
    EXPECT_TRUE(f.exercise.pending());
    EXPECT_EQ(f.exercise.activeSlot(), 0);
    // A progression is counted when it is asked, before any answer.
    EXPECT_EQ(f.exercise.score().progressions, 1);

    // The values are level, mode choice, tempo and whether to arpeggiate.
    f.exercise.setSettings({1, ModeChoice::Both, 60, true});
    f.exercise.ask(f.cadence);
    // Arpeggios turn each chord into four steps while the rest stays a single one: 16 + 1 + 16 =
    // 33.
    EXPECT_EQ(f.sound.played[1].size(), 4U * 4 + 1 + 4 * 4);
}

// Scripts on I IV V I in C major (chord types: 1 everywhere).
TEST(ProgressionExercise, pressesJudgedCountedAndTimed)
{
    struct Case {
        const char *name;
        std::vector<Act> acts;
        std::vector<SlotOutcome> outcomes;
        // A wrong figure on the right degree is left out here, though the score's wrong presses
        // include it. The second script has two wrong presses and gives {0, 1, 0, 0}.
        std::vector<int> wrongDegreePresses; // per slot: the wrong presses whose degree was wrong
        // rightFirst and givenUp count chords, while wrong counts presses.
        int rightFirst, wrong, givenUp;
        // The share of chords right at the first press, out of 20: 4 of 4 gives 20, 2 of 4 gives
        // 10, 1 of 4 gives 5.
        const char *mark;
        // The mean over the chords done: waits of 2000, 1000, 0 and 0 ms give 3000 / 4 = 750 ms,
        // shown as 0,75. A wait of 3000 ms before giving up all four shows 3 sec., so it is not
        // divided among them.
        const char *meanTime;
        // Choosing a degree makes no jingle, nor does a figure pressed before any degree. The last
        // right chord plays Final in place of ChordRight, and giving up plays one jingle however
        // many chords remain.
        std::vector<ProgressionJingle> jingles;
    };
    using J = ProgressionJingle;
    const SlotOutcome R = SlotOutcome::Right, G = SlotOutcome::GivenUp;
    const std::vector<Case> cases = {
        {"all right",
         {{'w', 2000}, {'d', 1}, {'f', 1}, {'w', 1000}, {'d', 4}, {'f', 1}, {'d', 5}, {'f', 1}, {'d', 1}, {'f', 1}},
         {R, R, R, R}, {0, 0, 0, 0}, 4, 0, 0, "Note : 20", "Réflexion moy. : 0,75 sec.",
         {J::ChordRight, J::ChordRight, J::ChordRight, J::Final}},
        {"a wrong figure, then a wrong degree",
         {{'d', 1}, {'f', 2}, {'f', 1}, {'d', 5}, {'f', 1}, {'d', 4}, {'f', 1}, {'d', 5}, {'f', 1}, {'d', 1}, {'f', 1}},
         {R, R, R, R}, {0, 1, 0, 0}, 2, 2, 0, "Note : 10", "Réflexion moy. : 0 sec.",
         {J::Wrong, J::ChordRight, J::Wrong, J::ChordRight, J::ChordRight, J::Final}},
        {"a figure before any degree is no press",
         {{'f', 1}, {'d', 1}, {'f', 1}, {'g', 0}},
         {R, G, G, G}, {0, 0, 0, 0}, 1, 0, 3, "Note : 5", "Réflexion moy. : 0 sec.",
         {J::ChordRight, J::GivenUp}},
        {"given up at once",
         {{'w', 3000}, {'g', 0}, {'d', 1}, {'f', 1}},
         {G, G, G, G}, {0, 0, 0, 0}, 0, 0, 4, "Note : 0", "Réflexion moy. : 3 sec.", {J::GivenUp}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each script keeps scores and recorded jingles from adding up between
        // cases.
        Fixture f;
        f.askAndListen();
        for (const Act &a : c.acts) {
            // The verdicts returned are not looked at here; the script is judged by the state it
            // leaves. Presses after giving up, as in the last script, must therefore change
            // nothing.
            switch (a.kind) {
            case 'd': f.exercise.pressDegree(a.value); break;
            case 'f': f.exercise.pressFigure(a.value); break;
            case 'w': f.clock.advanceMilliseconds(a.value); break;
            case 'g': f.exercise.giveUp(); break;
            }
        }
        // Each script has to finish its progression, by answers or by giving up, since the counts
        // below expect all four chords done.
        EXPECT_FALSE(f.exercise.pending());
        std::vector<SlotOutcome> outcomes;
        std::vector<int> wrongDegree;
        for (const auto &slot : f.exercise.chordSlots()) {
            outcomes.push_back(slot.outcome);
            wrongDegree.push_back(slot.wrongDegreePresses);
        }
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(wrongDegree, c.wrongDegreePresses);
        const ProgressionScore &s = f.exercise.score();
        EXPECT_EQ(s.rightFirst, c.rightFirst);
        EXPECT_EQ(s.wrongPresses, c.wrong);
        EXPECT_EQ(s.givenUp, c.givenUp);
        // Chords given up count as done too, which is why this is 4 in each case.
        EXPECT_EQ(s.chordsDone, 4);
        // The second argument is the decimal separator, as in "0,75".
        const auto texts = progressionScoreTexts(s, ',');
        EXPECT_EQ(texts.mark, c.mark);
        EXPECT_EQ(texts.meanTime, c.meanTime);
        EXPECT_EQ(f.sound.jingles, c.jingles);
    }
}

TEST(ProgressionExercise, slotsKeepPressesFirstRightAndReflection)
{
    Fixture f;
    f.askAndListen();
    f.clock.advanceMilliseconds(1200);
    // A degree alone is not judged; the figure completes the press and brings the verdict.
    EXPECT_EQ(f.exercise.pressDegree(2), PressVerdict::DegreeChosen);
    // The first chord is degree 1 with type 1, so {2, 1} fails on its degree.
    EXPECT_EQ(f.exercise.pressFigure(1), PressVerdict::Wrong);
    EXPECT_EQ(f.exercise.lastWrongPart(), WrongPart::Degree);
    EXPECT_EQ(f.exercise.pressDegree(1), PressVerdict::DegreeChosen);
    // Degree 1 is now right, so {1, 5} fails on the figure.
    EXPECT_EQ(f.exercise.pressFigure(5), PressVerdict::Wrong);
    EXPECT_EQ(f.exercise.lastWrongPart(), WrongPart::Figure);
    EXPECT_EQ(f.exercise.chosenDegree(), 1) << "the degree stays for the next figure";
    EXPECT_EQ(f.exercise.pressFigure(1), PressVerdict::Right);
    // A right press clears the mark of the last mistake.
    EXPECT_EQ(f.exercise.lastWrongPart(), WrongPart::None);
    EXPECT_EQ(f.exercise.chosenDegree(), 0) << "each chord starts without a degree";
    f.exercise.giveUp();
    const auto &slots = f.exercise.chordSlots();
    // Three figures were pressed, giving {2, 1}, {1, 5} and {1, 1}; the degree choices are not
    // counted as presses.
    EXPECT_EQ(slots[0].pressCount, 3);
    EXPECT_EQ(slots[0].wrongDegreePresses, 1);
    // Later presses do not overwrite the first one, so it still tells what was answered at first.
    EXPECT_EQ(slots[0].firstPress, (ChordInKey{2, 1}));
    EXPECT_EQ(slots[1].firstPress.degree, 0) << "no press on the chord given up";
    // The slot did end right, but on its third press.
    EXPECT_FALSE(slots[0].firstPressRight);
    EXPECT_EQ(slots[0].reflectionMs, 1200);
    // The clock has not moved since the first chord was answered, so the chord given up has no
    // reflection time.
    EXPECT_EQ(slots[1].reflectionMs, 0);
    // -1 means that no chord is waiting, and presses are then ignored.
    EXPECT_EQ(f.exercise.activeSlot(), -1);
    EXPECT_EQ(f.exercise.pressDegree(1), PressVerdict::Ignored);
}

TEST(ProgressionExercise, scoreAcrossProgressionsAndTexts)
{
    Fixture f;
    for (int i = 0; i < 2; ++i) {
        f.exercise.ask(f.cadence);
        for (int degree : {1, 4, 5, 1}) {
            f.exercise.pressDegree(degree);
            // In the second round, V first gets the wrong figure 9 and then the right one. That
            // chord ends right but not at the first press, which gives 4 + 3 = 7 out of 8.
            if (i == 1 && degree == 5)
                f.exercise.pressFigure(9);
            f.exercise.pressFigure(1);
        }
    }
    const auto texts = progressionScoreTexts(f.exercise.score(), ',');
    EXPECT_EQ(texts.progressions, "Enchaînements : 2");
    EXPECT_EQ(texts.rightFirst, "Justes du premier coup : 7");
    EXPECT_EQ(texts.wrong, "Fausses : 1");
    EXPECT_EQ(texts.givenUp, "Abandonnés : 0");
    // 7 / 8 × 20 = 17.5, written with the separator given.
    EXPECT_EQ(texts.mark, "Note : 17,5");
    // With no chord done there is no ratio to compute, so the mark stays blank instead of showing
    // 0.
    EXPECT_EQ(progressionScoreTexts({}, ',').mark, "Note :");
}

TEST(ProgressionExercise, soundsOfTheLastProgression)
{
    Fixture f;
    // Nothing has been asked yet, so a replay has nothing to play and must stay silent.
    f.exercise.replay();
    EXPECT_TRUE(f.sound.played.empty());
    f.exercise.ask(f.cadence);
    f.exercise.giveUp();
    f.exercise.replay();
    f.exercise.replayCadence();
    f.exercise.playBass();
    f.exercise.playChord(2);
    // In order: the question, the replay, the cadence, the bass line and the single chord. Giving
    // up adds a jingle, which is recorded apart from these.
    ASSERT_EQ(f.sound.played.size(), 5U);
    // A replay leaves out the cadence and the rest: four block chords, not nine steps.
    EXPECT_EQ(f.sound.played[1].size(), 4U);
    EXPECT_EQ(f.sound.played[3][2].notes, std::vector<int>{f.cadence.voices[2][Bass]});
    const FourVoices third = f.cadence.voices[2];
    // Chords are indexed from 0, so playChord(2) sounds the third one, as a single block step of
    // one beat.
    EXPECT_EQ(f.sound.played[4], (std::vector<SoundStep>{{{third.begin(), third.end()}, 1000}}));
}

// Replays keep the style and tempo the progression was asked in (the loudspeaker sounds
// arpeggios when "arpégés" was chosen), even when other settings were chosen since.
TEST(ProgressionExercise, replaysInTheProgressionsOwnStyleAndTempo)
{
    Fixture f;
    f.exercise.setSettings({1, ModeChoice::Both, 120, true});
    f.exercise.ask(f.cadence);
    // Changed while the progression is still waiting, to show that the replays below do not pick
    // up the new values.
    f.exercise.setSettings({1, ModeChoice::Both, 60, false});
    f.exercise.replay();
    f.exercise.replayCadence();
    f.exercise.playChord(0);
    // The expected steps are built directly from the settings in force at the question, arpeggios
    // at 120.
    const std::vector<SoundStep> asked = chordSteps(f.cadence.voices, true, 120);
    ASSERT_EQ(f.sound.played.size(), 4U);
    EXPECT_EQ(f.sound.played[1], asked);
    EXPECT_EQ(f.sound.played[1].front(), (SoundStep{{f.cadence.voices[0][Bass]}, 250}));
    EXPECT_EQ(f.sound.played[2], chordSteps(f.cadence.cadence, true, 120));
    // One chord is passed as a list of one, which gives its four arpeggio notes.
    EXPECT_EQ(f.sound.played[3], chordSteps({f.cadence.voices[0]}, true, 120));
    f.exercise.giveUp();
    f.exercise.ask(f.cadence);
    EXPECT_EQ(f.sound.played.back().size(), 4U + 1 + 4) << "the next progression: block chords at 60";
    EXPECT_EQ(f.sound.played.back().front().milliseconds, 1000);
}

// A level chosen while a progression waits holds from the next one: the waiting one keeps
// its own level (the grid's rows it needs).
TEST(ProgressionExercise, settingsChosenWhilePendingApplyFromTheNextProgression)
{
    Fixture f;
    f.exercise.setSettings({3, ModeChoice::Both, 60, false});
    f.exercise.ask(f.cadence);
    f.exercise.setSettings({1, ModeChoice::Major, 60, false});
    EXPECT_EQ(f.exercise.levelInPlay(), 3);
    // Two sets of settings exist side by side: those the waiting progression was asked with, and
    // the latest chosen ones, which settings() returns at once.
    EXPECT_EQ(f.exercise.askedSettings().level, 3);
    EXPECT_EQ(f.exercise.settings().level, 1);
    f.exercise.giveUp();
    // With nothing waiting, the level in play falls back to the chosen one, even before another
    // progression is asked.
    EXPECT_EQ(f.exercise.levelInPlay(), 1);
}

// Answering while the progression still sounds is judged as usual; the reflection counts
// from the sound's end, never below zero.
TEST(ProgressionExercise, answeredWhileItSounds)
{
    Fixture f;
    f.exercise.ask(f.cadence); // 9 s of sound at 60
    // 6000 ms of sound remain, so counting from its end would give -6000 for the first answer; it
    // is held at 0.
    f.clock.advanceMilliseconds(3000);
    f.exercise.pressDegree(1);
    EXPECT_EQ(f.exercise.pressFigure(1), PressVerdict::Right);
    // Only 5000 of the 9000 ms have passed. The second chord still gets its 2000 ms, because its
    // count starts at the previous answer and not at the sound's end.
    f.clock.advanceMilliseconds(2000);
    f.exercise.pressDegree(4);
    f.exercise.pressFigure(1);
    EXPECT_EQ(f.exercise.chordSlots()[0].reflectionMs, 0);
    EXPECT_EQ(f.exercise.chordSlots()[1].reflectionMs, 2000) << "the next chord counts from the last answer";
}

// What the observers hear, in order, for each way a progression goes.
TEST(ProgressionExercise, observersHearEachEventInOrder)
{
    class Log final : public ProgressionObserver {
    public:
        void progressionAsked(const ProgressionExercise &) override { events += "asked "; }
        // The observers read the exercise from inside the notice, so its state has to be up to
        // date before they are told; here the new degree is already readable.
        void degreeChosen(const ProgressionExercise &e) override { events += "degree" + std::to_string(e.chosenDegree()) + " "; }
        void pressWrong(const ProgressionExercise &e) override
        {
            events += e.lastWrongPart() == WrongPart::Degree ? "wrongDegree " : "wrongFigure ";
        }
        void chordDone(const ProgressionExercise &e, int slot) override
        {
            // The slot's outcome must be written before this notice, or the letter logged would be
            // wrong.
            events += "done" + std::to_string(slot) + (e.chordSlots()[static_cast<std::size_t>(slot)].outcome == SlotOutcome::Right ? "R " : "G ");
        }
        void progressionEnded(const ProgressionExercise &e, ProgressionEnd how) override
        {
            events += how == ProgressionEnd::Answered ? "answered" : how == ProgressionEnd::GivenUp ? "givenUp" : "left";
            // By the time the end is announced the progression must no longer be pending. If it
            // were, this suffix would appear and no expected text contains it.
            events += e.pending() ? "(pending)" : "";
        }
        void settingsChanged(const ProgressionExercise &) override { events += "settings "; }
        std::string events;
    };
    struct Case {
        std::vector<Act> acts; // 'l' leaves, 's' sets tempo value
        const char *events;
    };
    // Giving up reports each remaining chord as done before the end, while leaving reports none of
    // them. Repeating giveUp, leave or an identical setting adds no event: tempo 80 sent twice
    // logs "settings" once.
    const std::vector<Case> cases = {
        {{{'d', 2}, {'f', 1}, {'d', 1}, {'f', 5}, {'f', 1}, {'d', 4}, {'f', 1}, {'d', 5}, {'f', 1}, {'d', 1}, {'f', 1}},
         "asked degree2 wrongDegree degree1 wrongFigure done0R degree4 done1R degree5 done2R degree1 done3R answered"},
        {{{'d', 1}, {'f', 1}, {'s', 80}, {'s', 80}, {'g', 0}, {'g', 0}},
         "asked degree1 done0R settings done1G done2G done3G givenUp"},
        {{{'d', 1}, {'f', 1}, {'l', 0}, {'l', 0}, {'d', 4}}, "asked degree1 done0R left"},
    };
    for (const Case &c : cases) {
        Fixture f;
        Log log;
        // Added before asking, so that "asked" is the first event heard.
        f.exercise.addObserver(log);
        f.exercise.ask(f.cadence);
        for (const Act &a : c.acts) {
            switch (a.kind) {
            case 'd': f.exercise.pressDegree(a.value); break;
            case 'f': f.exercise.pressFigure(a.value); break;
            case 'g': f.exercise.giveUp(); break;
            case 'l': f.exercise.leave(); break;
            // Just the tempo varies here, so a second call with the same value passes identical
            // settings.
            case 's': f.exercise.setSettings({1, ModeChoice::Both, a.value, false}); break;
            }
        }
        EXPECT_EQ(log.events, c.events);
        f.exercise.removeObserver(log);
        f.exercise.ask(f.cadence);
        EXPECT_EQ(log.events, c.events) << "a removed observer hears nothing";
    }
}

// An observer removed while another is told hears no more, not even the rest of that event;
// one added while told hears from the next event on.
TEST(ProgressionExercise, anObserverRemovedDuringANoticeIsNotTold)
{
    struct Counter final : ProgressionObserver {
        void progressionAsked(const ProgressionExercise &) override { ++asked; }
        int asked = 0;
    };
    struct Remover final : ProgressionObserver {
        Remover(ProgressionExercise &e, Counter &removed, Counter &added) : exercise(e), gone(removed), late(added) {}
        // Changes the observer list from within a notice, while the exercise is still going
        // through it.
        void progressionAsked(const ProgressionExercise &) override
        {
            exercise.removeObserver(gone);
            exercise.addObserver(late);
        }
        ProgressionExercise &exercise;
        Counter &gone;
        Counter &late;
    };
    Fixture f;
    Counter removed, added;
    Remover remover(f.exercise, removed, added);
    // Registered before the counter it will remove. In the opposite order the counter would have
    // been told before its removal.
    f.exercise.addObserver(remover);
    f.exercise.addObserver(removed);
    f.exercise.ask(f.cadence);
    EXPECT_EQ(removed.asked, 0);
    // Added during the notice, this counter must not hear the event in progress.
    EXPECT_EQ(added.asked, 0);
    f.exercise.giveUp();
    // Left in place, the remover would add the late counter again at the next question.
    f.exercise.removeObserver(remover);
    f.exercise.ask(f.cadence);
    EXPECT_EQ(removed.asked, 0);
    EXPECT_EQ(added.asked, 1);
}

// Giving up and leaving silence the progression at once, before the abandon jingle.
TEST(ProgressionExercise, givingUpAndLeavingSilenceTheSound)
{
    Fixture f;
    f.exercise.ask(f.cadence);
    f.exercise.giveUp();
    // Asking does not stop the sound itself, so the single stop comes from giving up.
    EXPECT_EQ(f.sound.stops, 1);
    EXPECT_EQ(f.sound.jingles, std::vector<ProgressionJingle>{ProgressionJingle::GivenUp});
    // The progression is already over here, and leaving must stop the sound even with no answer
    // awaited.
    f.exercise.replay();
    f.exercise.leave();
    EXPECT_EQ(f.sound.stops, 2) << "closing silences a replay too";
}

TEST(ProgressionExercise, drawnAtTheSettingsLevelAndMode)
{
    Fixture f;
    f.exercise.setSettings({2, ModeChoice::Minor, 90, false});
    // Called without an argument, ask() draws its own progression, so one question would prove
    // little; twenty are checked.
    for (int i = 0; i < 20; ++i) {
        f.exercise.ask();
        EXPECT_EQ(f.exercise.progression().key.mode, Mode::Minor);
        // The progression stores its formula as an index into the table. A level also draws from
        // the formulas below it, hence "at most 2".
        EXPECT_LE(progressionFormulas()[static_cast<std::size_t>(f.exercise.progression().formula)].level, 2);
        f.exercise.giveUp();
    }
}

TEST(ProgressionSettingsText, eachValueFallsBackOnItsOwn)
{
    struct Case {
        std::map<std::string, std::string> stored;
        ProgressionSettings expected;
    };
    // An unusable value falls back alone to its default. Level 5 and tempo 39 are out of range,
    // "Major" fails on its capital and "oui" is not "true". Level 4 and tempo 160 are kept.
    const std::vector<Case> cases = {
        {{}, {1, ModeChoice::Both, 60, false}},
        {{{"progressions/level", "3"}, {"progressions/mode", "minor"}, {"progressions/tempo", "144"},
          {"progressions/arpeggiated", "true"}},
         {3, ModeChoice::Minor, 144, true}},
        {{{"progressions/level", "5"}, {"progressions/mode", "Major"}, {"progressions/tempo", "39"},
          {"progressions/arpeggiated", "oui"}},
         {1, ModeChoice::Both, 60, false}},
        {{{"progressions/level", "4"}, {"progressions/tempo", "160"}}, {4, ModeChoice::Both, 160, false}},
    };
    for (const Case &c : cases) {
        const auto lookup = [&c](std::string_view key) -> std::optional<std::string> {
            // The map is keyed by std::string and its find does not take a string_view, so a
            // string is built.
            const auto found = c.stored.find(std::string(key));
            if (found == c.stored.end())
                return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(readProgressionSettings(lookup), c.expected);
    }
    // Written back, the texts read as the same settings.
    const ProgressionSettings kept = {2, ModeChoice::Major, 90, true};
    std::map<std::string, std::string> store;
    for (const auto &[key, text] : progressionSettingsTexts(kept))
        store[std::string(key)] = text;
    EXPECT_EQ(store.at("progressions/mode"), "major");
    // at() throws on a key that was not written, so reading and writing must agree on the key
    // names.
    EXPECT_EQ(readProgressionSettings([&store](std::string_view key) -> std::optional<std::string> {
                  return store.at(std::string(key));
              }),
              kept);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted runs of each part kind through the exercises' own events, recorded into a copy; the
// copy taken up where it stands.
#include "devoirs/DevoirFile.h"
#include "devoirs/DevoirSession.h"
#include "devoirs/PartRecorders.h"

#include "DevoirsTestSupport.h"
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "base/RandomSource.h"
#include "trainer/TrainerState.h"
#include "trainer/dictation/DictationNotes.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

// Keeps, in order, the flag of each change the recorder tells, so a test can check both how often
// it is told and with what.
struct Changes {
    std::vector<bool> told;
    // The callback holds this object's address, so a Changes has to stay in place and outlive the
    // recorder it is given to.
    PartChanged callback()
    {
        return [this](bool finished) { told.push_back(finished); };
    }
};

TEST(ChordPartRecorder, KeepsEachPressAndEndsAtTheCount)
{
    fakes::ManualClock clock;
    CopyPart part;
    Changes changes;
    ChordPartRecorder recorder(part, 3, clock, changes.callback());
    TrainerState state;
    // The same state serves the whole script: asking changes only the chord asked, and the cell of
    // the last press stays in it.
    const auto ask = [&](int chord) {
        state.AskedChord = chord;
        recorder.questionAsked(state);
    };
    // The clock moves before the press, so the delay runs from the event before, while the record
    // counts from the question. Delays of 900 then 1200 are kept as 900 and 2100.
    const auto press = [&](long long after, int cell) {
        clock.advanceMilliseconds(after);
        state.ClickedCell = cell;
        recorder.pressJudged(state);
    };
    ask(5);
    press(1200, 5);
    ask(2);
    press(900, 3);
    // The right cell ends the question, so its last press and its total both read 2100.
    press(1200, 2);
    ask(9);
    recorder.questionAsked(state); // asked again before any press: the first is dropped
    ask(7);
    clock.advanceMilliseconds(3000);
    // No press was made on 7: the record keeps an empty list, the given-up flag and the 3000 ms
    // waited.
    recorder.questionGivenUp(state);
    ask(1); // after the count: not recorded
    press(100, 1);
    const std::vector<ChordQuestionRecord> expected = {
        {5, {{5, 1200}}, false, 1200}, {2, {{3, 900}, {2, 2100}}, false, 2100}, {7, {}, true, 3000}};
    EXPECT_EQ(part.questions, expected);
    EXPECT_TRUE(part.finished);
    // One call per question kept, none for the dropped ones or the one asked after the count; only
    // the third says that the part is finished.
    EXPECT_EQ(changes.told, (std::vector<bool>{false, false, true}));
}

TEST(ChordPartRecorder, DropsWhatIsOpenWhenLeftAndTakesUpAfterWhatIsDone)
{
    fakes::ManualClock clock;
    // Declared outside the block so that it outlives the first recorder: the second one finds its
    // place from this part alone.
    CopyPart part;
    {
        // No callback is given here, so ending a question must work without one.
        ChordPartRecorder recorder(part, 2, clock, {});
        TrainerState state;
        state.AskedChord = 4;
        recorder.questionAsked(state);
        state.ClickedCell = 4;
        recorder.pressJudged(state);
        state.AskedChord = 6;
        recorder.questionAsked(state);
        state.ClickedCell = 1; // wrong, then the window closes
        recorder.pressJudged(state);
        // The open question goes even though it already holds a wrong press; only the one answered
        // before it remains.
        recorder.leave();
    }
    ASSERT_EQ(part.questions.size(), 1u);
    EXPECT_FALSE(part.finished);
    ChordPartRecorder again(part, 2, clock, {});
    // Counted from the questions already in the part, so one more is enough to reach the count of
    // 2.
    EXPECT_EQ(again.done(), 1);
    TrainerState state;
    state.AskedChord = 3;
    again.questionAsked(state);
    // A question given up without a press still counts as done and can end the part.
    again.questionGivenUp(state);
    EXPECT_TRUE(part.finished);
    EXPECT_EQ(part.questions.size(), 2u);
}

// Members are built in the order written, so the sound, the clock and the random source have to
// stand before the exercise that is built on them.
struct ProgressionFixture {
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{42};
    ProgressionExercise exercise{sound, clock, random};
    Progression cadence;
    ProgressionFixture()
    {
        // A source of its own, so realising the cadence draws nothing from the one the exercise
        // uses.
        RandomSource voicing(7);
        cadence = realiseProgression({2, Mode::Major}, 0, voicing); // I IV V I in D major
    }
};

TEST(ProgressionPartRecorder, KeepsEachPairPressedAndEachChordsEnd)
{
    ProgressionFixture f;
    CopyPart part;
    part.kind = PartKind::Progressions;
    Changes changes;
    ProgressionPartRecorder recorder(part, 2, f.clock, changes.callback());
    // Observed before the first ask, since the recorder learns of a progression only through the
    // exercise's events.
    f.exercise.addObserver(recorder);

    f.exercise.ask(f.cadence);
    f.clock.advanceMilliseconds(10000);
    // A degree and a figure together make one recorded press, here {1, 1, 10000}.
    f.exercise.pressDegree(1);
    f.exercise.pressFigure(1);
    f.clock.advanceMilliseconds(500);
    // IV is expected, so {5, 1} is kept as a miss and the chord stays open for a second press.
    // Times run on from the start of the progression: 10500, then 11000.
    f.exercise.pressDegree(5); // wrong degree
    f.exercise.pressFigure(1);
    f.clock.advanceMilliseconds(500);
    f.exercise.pressDegree(4);
    f.exercise.pressFigure(1);
    f.exercise.giveUp(); // V and I given up
    ASSERT_EQ(part.progressions.size(), 1u);
    const ProgressionRecord &record = part.progressions.front();
    EXPECT_EQ(record.key, (Key{2, Mode::Major}));
    EXPECT_EQ(record.formula, 0);
    EXPECT_EQ(record.voices, f.cadence.voices); // as the staff writes them
    ASSERT_EQ(record.chords.size(), 4u);
    EXPECT_EQ(record.chords[0].presses, (std::vector<DegreeFigurePress>{{1, 1, 10000}}));
    EXPECT_EQ(record.chords[1].presses, (std::vector<DegreeFigurePress>{{5, 1, 10500}, {4, 1, 11000}}));
    // Outcome 1 is a chord found, 2 a chord given up; the first press alone does not show in it.
    EXPECT_EQ(record.chords[0].outcome, 1);
    EXPECT_EQ(record.chords[2].outcome, 2);
    EXPECT_TRUE(record.chords[3].presses.empty());
    // Each chord's own time is checked against the exercise's slots, before another progression is
    // asked.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(record.chords[i].ms, f.exercise.chordSlots()[i].reflectionMs) << i;
    EXPECT_EQ(changes.told, (std::vector<bool>{false}));

    // A progression left as the window closes is dropped; the next one ends the part.
    f.exercise.ask(f.cadence);
    f.exercise.leave();
    EXPECT_EQ(part.progressions.size(), 1u);
    f.exercise.ask(f.cadence);
    // The cadence's own degrees and figures are the right answers, so each chord is found at its
    // first press.
    for (const ChordInKey &chord : f.cadence.chords) {
        f.exercise.pressDegree(chord.degree);
        f.exercise.pressFigure(chord.chordType);
    }
    EXPECT_EQ(part.progressions.size(), 2u);
    EXPECT_TRUE(part.finished);
    // 8 chords done, 5 right at the first press: 1 of the first progression, 4 of the second.
    EXPECT_EQ(summarize(part).questions, 8);
    EXPECT_EQ(summarize(part).rightFirst, 5);
    // Five right out of eight, on a scale of 20: 20 * 5 / 8 = 12.5.
    EXPECT_EQ(summarize(part).mark, 12.5);
    // The recorder is destroyed before the fixture, so it is taken off the exercise while both
    // still exist.
    f.exercise.removeObserver(recorder);
}

TEST(DictationPartRecorder, KeepsTheCorrigeEachNoteWrittenAndTheMark)
{
    ProgressionFixture f;
    DictationExercise exercise(f.sound, f.random);
    CopyPart part;
    part.kind = PartKind::Dictation;
    Changes changes;
    // With a count of 1, this single dictation ends the part, hence the one call with true.
    DictationPartRecorder recorder(part, 1, f.clock, changes.callback());

    exercise.addObserver(recorder);
    exercise.ask(f.cadence);
    f.clock.advanceMilliseconds(4000);
    exercise.playNotes({f.cadence.voices[1][Bass]}); // on the second measure, the first given
    exercise.move(-1); // nothing new: nothing kept
    f.clock.advanceMilliseconds(1000);
    // From here notes go to the soprano. The next entry falls on the same measure, index 1, at
    // 4000 + 1000 = 5000 ms.
    exercise.switchVoice();
    exercise.playNotes({f.cadence.voices[1][Soprano] + 1}); // a semitone off
    // Giving up closes the dictation: the record then carries the flag, the mark and the total
    // time.
    exercise.giveUp();
    exercise.removeObserver(recorder);

    ASSERT_EQ(part.dictations.size(), 1u);
    const DictationRecord &record = part.dictations.front();
    EXPECT_EQ(record.corrige, corrigeChords(f.cadence));
    EXPECT_EQ(record.corrige[1].figure, f.cadence.chords[1].chordType);
    EXPECT_EQ(record.written, writtenChords(exercise.entry().measures()));
    const std::vector<DictationEntryRecord> entries = {{1, DictationVoice::Bass, f.cadence.voices[1][Bass], 4000},
                                                       {1, DictationVoice::Soprano, f.cadence.voices[1][Soprano] + 1, 5000}};
    EXPECT_EQ(record.entries, entries);
    EXPECT_TRUE(record.givenUp);
    EXPECT_EQ(record.mark, exercise.marks().mark);
    // The script asks for no replay, so the hearing that comes with the question is the one
    // counted.
    EXPECT_EQ(record.hearings, 1);
    EXPECT_EQ(record.ms, 5000);
    EXPECT_TRUE(part.finished);
    EXPECT_EQ(changes.told, (std::vector<bool>{true}));
}

// The first part keeps its default kind. The slash in the title cannot stand in a file name, and
// the copy's name shows an underscore in its place.
Devoir twoParts()
{
    Devoir devoir;
    devoir.title = "Cadences / n° 3";
    DevoirPart chords;
    chords.count = 1;
    DevoirPart dictation;
    dictation.kind = PartKind::Dictation;
    dictation.count = 1;
    devoir.parts = {chords, dictation};
    return devoir;
}

TEST(DevoirSession, WritesTheCopyAndTakesItUpWhereItStands)
{
    testfiles::TempFolder home;
    // A fixed time, so that the date written in the copy can be compared exactly.
    fakes::ManualClock clock({2027, 1, 10, 14, 3, 0, 0});
    const std::filesystem::path folder = devoirsFolder(home.path());
    EXPECT_EQ(folder, home.path() / "Vellarinde" / "Devoirs");
    {
        // The digest ties a copy to its devoir: the same one takes the copy up again below,
        // another one sets it aside.
        DevoirSession session(twoParts(), std::string(64, 'a'), folder, clock);
        EXPECT_EQ(session.open("Camille"), "");
        EXPECT_EQ(session.path().filename(), "Cadences _ n° 3 - Camille.accords-copie");
        // Filled by hand, without a recorder; the finished flag is what sends the next session on
        // to the second part.
        session.copie().parts[0].questions = {{3, {{3, 800}}, false, 800}};
        session.copie().parts[0].finished = true;
        EXPECT_EQ(session.save(), "");
    }
    // Read back from the disk without the session, to show that the file alone is complete and
    // intact.
    const FileBytes written = readFileBytes(folder / "Cadences _ n° 3 - Camille.accords-copie", MaximumCopieBytes, "une copie");
    ASSERT_TRUE(written.bytes) << written.error;
    const CopieReading reading = readCopie(*written.bytes);
    ASSERT_EQ(reading.status, CopieStatus::Intact);
    EXPECT_EQ(reading.copie->written, "2027-01-10T14:03:00");

    DevoirSession again(twoParts(), std::string(64, 'a'), folder, clock);
    // The message counts parts from 1: index 1 in the copy is "partie 2".
    EXPECT_EQ(again.open("Camille"), "Copie reprise à la partie 2.");
    EXPECT_EQ(again.copie().parts[0].questions.size(), 1u);
    // With both parts finished and saved, the next opening reports the devoir as done instead of
    // taking it up.
    again.copie().parts[1].finished = true;
    EXPECT_EQ(again.save(), "");
    DevoirSession done(twoParts(), std::string(64, 'a'), folder, clock);
    EXPECT_EQ(done.open("Camille"), "Ce devoir est déjà fait : sa copie est «Cadences _ n° 3 - Camille.accords-copie».");

    // The devoir changed (another digest): the old copy is kept aside, a new one begins.
    DevoirSession changed(twoParts(), std::string(64, 'b'), folder, clock);
    EXPECT_EQ(changed.open("Camille"), "Une copie trouvée ne répond pas à ce devoir (une autre version du devoir) : elle est "
                                       "gardée sous le nom «Cadences _ n° 3 - Camille (ancienne 1).accords-copie».");
    EXPECT_TRUE(std::filesystem::exists(folder / "Cadences _ n° 3 - Camille (ancienne 1).accords-copie"));
    // The new copy starts at the first part: nothing is carried over from the one kept aside.
    EXPECT_EQ(nextPart(changed.copie()), 0u);
    // A damaged one too.
    testfiles::writeFile(folder / "Cadences _ n° 3 - Lou.accords-copie", "{\"format\": \"accords-copie\"");
    // The file for Lou stops before its closing brace, so it cannot be read as a copy at all,
    // whatever the digest.
    DevoirSession damaged(twoParts(), std::string(64, 'b'), folder, clock);
    EXPECT_NE(damaged.open("Lou").find("abîmée"), std::string::npos);
}

TEST(DevoirSession, SaysWhyTheCopyCannotBeWritten)
{
    testfiles::TempFolder home;
    fakes::ManualClock clock;
    // A plain file takes the name of the parent folder, so the devoirs folder cannot be made
    // beneath it.
    testfiles::writeFile(home / "Vellarinde", "un fichier où il faudrait un dossier");
    DevoirSession session(twoParts(), std::string(64, 'a'), devoirsFolder(home.path()), clock);
    // What opening says is not checked here; the failure has to be told by save().
    session.open("Camille");
    EXPECT_NE(session.save().find("ne peut pas être créé"), std::string::npos);
}

} // namespace

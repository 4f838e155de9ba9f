// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation: key presses, clicks and MIDI keys to notes (nearest octave, semitones spelt in
// the key, octaves, the signature's accidentals, refusals out of range), the marking against
// the corrigé, and the hearings counted as an exam counts them.
#include "base/RandomSource.h"
#include "RecordingProgressionSound.h"
#include "trainer/dictation/DictationExercise.h"
#include "trainer/dictation/DictationNotes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <type_traits>

using namespace accords;

namespace {

// Shortens the tables below; the accidental is counted in semitones, so -1 is a flat and 2 a
// double sharp.
WrittenNote note(int letter, int accidental, int octave)
{
    return {letter, accidental, octave};
}

// Letters count from C, not from A, so that an octave number changes between B and C.
constexpr int C = 0, D = 1, E = 2, F = 3, G = 4, A = 5, B = 6;

// Runs presses written as words: a letter "C" .. "B", "Up", "Down", "^Up", "^Down" (with
// Ctrl), "Left", "Right", "Tab", "Del", "midi:66", "click:M:t|b:STEP", on a DictationEntry or
// through its exercise. The last refusal.
template <typename Writer> std::string press(Writer &entry, const std::string &presses)
{
    std::istringstream words(presses);
    std::string word, refusal;
    while (words >> word) {
        EntryResult result = EntryResult::ok();
        if (word.size() == 1)
            result = entry.letter((word[0] - 'A' + 5) % 7);
        else if (word == "Up" || word == "Down")
            result = entry.semitone(word == "Up" ? 1 : -1);
        else if (word == "^Up" || word == "^Down")
            result = entry.octave(word == "^Up" ? 1 : -1);
        else if (word == "Left" || word == "Right")
            entry.move(word == "Right" ? 1 : -1);
        else if (word == "Tab")
            entry.switchVoice();
        else if (word == "Del")
            result = entry.clear();
        else if (word.rfind("midi:", 0) == 0) {
            if constexpr (std::is_same_v<Writer, DictationEntry>)
                result = entry.play(std::stoi(word.substr(5)));
            else
                result = entry.playNotes({std::stoi(word.substr(5))});
        }
        else if (word.rfind("click:", 0) == 0)
            result = entry.place(word[6] - '0', word[8] == 't', std::stoi(word.substr(10)));
        else
            ADD_FAILURE() << "no such press: " << word;
        refusal = result.refusal;
    }
    return refusal;
}

// Measures count from 0 here, and 0 is the given one. An empty result means that no note is
// written there.
std::optional<WrittenNote> written(const DictationEntry &entry, int measure, int voice)
{
    const DictationMeasure &m = entry.measures()[static_cast<std::size_t>(measure)];
    return voice == Bass ? m.bass : m.soprano;
}

// I IV V I in C major, written out.
Progression cadenceInC()
{
    Progression p;
    p.key = {0, Mode::Major};
    p.chords = {{1, 1}, {4, 1}, {5, 1}, {1, 1}};
    // Each chord lists MIDI numbers from the bass up to the soprano, so the outer voices to find
    // are C3 F3 G3 C3 and C5 C5 G4 G4.
    p.voices = {{48, 55, 64, 72}, {53, 57, 65, 72}, {55, 59, 62, 67}, {48, 55, 64, 67}};
    p.cadence = p.voices;
    return p;
}

} // namespace

TEST(DictationEntry, keyPressesToNotes)
{
    constexpr Key CMajor{0, Mode::Major}, DMajor{2, Mode::Major}, BFlatMajor{10, Mode::Major},
        CMinor{0, Mode::Minor}, GSharpMinor{8, Mode::Minor}, FMajor{5, Mode::Major};
    struct Row {
        const char *what;
        Key key;
        const char *presses;
        std::optional<WrittenNote> expected; // at (measure, voice) below
        std::string refusal = {};
        int measure = 1;
        int voice = Bass;
    };
    // The given first measure: bass C3, soprano E5.
    const std::vector<Row> rows = {
        {"a letter within a fourth below", CMajor, "G", note(G, 0, 2)},
        {"a letter within a fourth above", CMajor, "F", note(F, 0, 3)},
        {"nearest the voice's previous note, not the given one", CMajor, "G Right A", note(A, 0, 2), {}, 2},
        {"the soprano's own previous note", CMajor, "Tab D", note(D, 0, 5), {}, 1, Soprano},
        {"up a semitone to the next letter", CMajor, "E Up", note(F, 0, 3)},
        {"up a semitone outside the key: a sharp", CMajor, "F Up", note(F, 1, 3)},
        {"down a semitone outside the key: a flat", CMajor, "D Down", note(D, -1, 3)},
        {"down to the letter below", CMajor, "C Down", note(B, 0, 2)},
        {"the signature's sharp", DMajor, "F", note(F, 1, 3)},
        {"the signature's flat", BFlatMajor, "E", note(E, -1, 3)},
        {"the harmonic minor's leading tone", CMinor, "B Up", note(B, 0, 2)},
        {"a double sharp, the leading tone of G sharp minor", GSharpMinor, "F Up", note(F, 2, 3)},
        {"an octave up keeps the spelling", GSharpMinor, "F Up ^Down", note(F, 2, 2)},
        {"too high: refused, the note kept", DMajor, "F ^Up", note(F, 1, 3),
         "Trop aigu pour la basse (mi 2 à ré 4)"},
        {"too low", CMajor, "E ^Down ^Down", note(E, 0, 2), "Trop grave pour la basse (mi 2 à ré 4)"},
        {"the soprano's nearest A is above its range: the nearest within it", CMajor, "Tab A", note(A, 0, 4), {}, 1,
         Soprano},
        {"the bass's nearest D is above its range: the octave below", CMajor, "F ^Up Right D", note(D, 0, 3), {}, 2},
        {"the bass's nearest D is below its range: the octave above", CMajor, "E ^Down Right D", note(D, 0, 3), {}, 2},
        {"Delete clears", CMajor, "G Del", std::nullopt},
        {"the given measure stays", CMajor, "Left A", note(C, 0, 3),
         "Note donnée : la première mesure ne change pas", 0},
        {"a semitone with no note", CMajor, "Up", std::nullopt, "Pas de note à changer"},
        {"a MIDI key, spelt in the key", DMajor, "Tab midi:66", note(F, 1, 4), {}, 1, Soprano},
        {"a MIDI key moves on", CMajor, "midi:43 midi:45 A", note(A, 0, 2), {}, 3},
        {"a click on a line, the signature's flat", FMajor, "click:2:b:27", note(B, -1, 3), {}, 2},
        {"a click on the note selects it", CMajor, "G click:1:b:18 Up", note(G, 1, 2)},
        {"a click on the treble staff writes the soprano", CMajor, "click:1:t:35", note(C, 0, 5), {}, 1, Soprano},
    };
    for (const Row &row : rows) {
        DictationEntry entry(row.key, 4, note(C, 0, 3), note(E, 0, 5));
        const std::string refusal = press(entry, row.presses);
        EXPECT_EQ(refusal, row.refusal) << row.what;
        EXPECT_EQ(written(entry, row.measure, row.voice), row.expected) << row.what;
    }
}

TEST(DictationEntry, cursorSaidAndCompleteOnlyWithEveryElement)
{
    DictationEntry entry({7, Mode::Major}, 2, note(G, 0, 2), note(B, 0, 4));
    EXPECT_EQ(entry.cursorText(), "mesure 2, basse : vide");
    press(entry, "B Tab F");
    EXPECT_EQ(entry.cursorText(), "mesure 2, soprano : fa dièse 4");
    EXPECT_FALSE(entry.complete());
    entry.setFigure(1);
    EXPECT_FALSE(entry.complete()); // the first measure's figure is still to write
    entry.move(-1);
    entry.setFigure(1);
    EXPECT_TRUE(entry.complete());
    EXPECT_EQ(frenchNoteName(note(E, -2, 3)), "mi double bémol 3");
    EXPECT_EQ(entry.firstIncomplete(), -1);
}

// The cursor's words read the note against the signature: a natural it does not give is said.
TEST(DictationEntry, cursorNamesANaturalAgainstTheSignature)
{
    constexpr Key GSharpMinor{8, Mode::Minor}, CMajor{0, Mode::Major}, GMajor{7, Mode::Major};
    struct Row {
        Key key;
        WrittenNote written;
        const char *said;
    };
    const std::vector<Row> rows = {
        {GSharpMinor, note(F, 0, 2), "fa bécarre 2"},
        {GSharpMinor, note(F, 2, 3), "fa double dièse 3"},
        {GSharpMinor, note(C, 1, 3), "do dièse 3"},   // the signature's own sharp
        {GMajor, note(F, 0, 3), "fa bécarre 3"},
        {GMajor, note(C, 0, 3), "do 3"},
        {CMajor, note(F, 0, 3), "fa 3"},
        {CMajor, note(B, -1, 2), "si bémol 2"},       // against the signature
    };
    for (const Row &row : rows)
        EXPECT_EQ(frenchNoteNameInKey(row.key, row.written), row.said);
    DictationEntry entry(GMajor, 3, note(G, 0, 2), note(B, 0, 4));
    press(entry, "F");
    EXPECT_EQ(entry.cursorText(), "mesure 2, basse : fa dièse 2");
    press(entry, "Down");
    EXPECT_EQ(entry.cursorText(), "mesure 2, basse : fa bécarre 2");
    EXPECT_EQ(entry.firstIncomplete(), 0) << "the first measure's figure";
    entry.moveTo(0, Bass);
    entry.setFigure(5);
    EXPECT_EQ(entry.firstIncomplete(), 1);
}

// Notes written on their letter keep that letter's octave: B sharp and C flat are written in
// the octave of their letter, not of their sound (B♯3 sounds as C4), in every key.
TEST(DictationNotes, aNoteKeepsItsLettersOctave)
{
    constexpr Key CSharpMinor{1, Mode::Minor}, EFlatMinor{3, Mode::Minor}, FSharpMajor{6, Mode::Major};
    EXPECT_EQ(spellPitch(CSharpMinor, 60, true), note(B, 1, 3)); // the leading tone of do dièse mineur
    EXPECT_EQ(spellPitch(EFlatMinor, 59, false), note(C, -1, 4));
    EXPECT_EQ(spellPitch(FSharpMajor, 65, true), note(E, 1, 4));
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (Mode mode : {Mode::Major, Mode::Minor}) {
            const Key key{tonic, mode};
            for (int pitch = 36; pitch <= 84; ++pitch) {
                for (bool upwards : {false, true}) {
                    const WrittenNote written = spellPitch(key, pitch, upwards);
                    EXPECT_EQ(pitchOf(written), pitch) << keyName(key) << " " << pitch << " " << frenchNoteName(written);
                }
            }
        }
    }
}

TEST(DictationMarking, writtenAgainstTheCorrige)
{
    const Progression corrige = cadenceInC();
    // Builds a new right answer at each call, so that a row's change does not reach the rows after
    // it.
    const auto rightOnes = [] {
        std::vector<DictationMeasure> m(4);
        const std::array<std::pair<WrittenNote, WrittenNote>, 4> notes = {
            {{note(C, 0, 3), note(C, 0, 5)}, {note(F, 0, 3), note(C, 0, 5)},
             {note(G, 0, 3), note(G, 0, 4)}, {note(C, 0, 3), note(G, 0, 4)}}};
        for (std::size_t i = 0; i < 4; ++i) {
            m[i].bass = notes[i].first;
            m[i].soprano = notes[i].second;
            m[i].figure = 1;
        }
        return m;
    };
    struct Row {
        const char *what;
        std::function<void(std::vector<DictationMeasure> &)> change;
        // One flag for each of the four measures, the given one included, although its notes are
        // left out of the counts out of 3.
        std::vector<bool> bass, soprano, figures;
        const char *counts;
        const char *mark;
    };
    // The mark is the mean of the three shares, out of 20, so a voice weighs as much as the
    // figures. One bass wrong gives (2/3 + 1 + 1) / 3 * 20 = 17.8, and two figures wrong give (1 +
    // 1 + 2/4) / 3 * 20 = 16.7. Notes are compared by pitch: E sharp 3 passes for F3, but G5 does
    // not pass for G4.
    const std::vector<Row> rows = {
        {"all right", [](auto &) {}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
         "Basse : 3 / 3, Soprano : 3 / 3, Chiffrages : 4 / 4", "Note : 20 / 20"},
        {"a wrong bass", [](auto &m) { m[2].bass = note(E, 0, 3); }, {1, 1, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
         "Basse : 2 / 3, Soprano : 3 / 3, Chiffrages : 4 / 4", "Note : 17,8 / 20"},
        {"a wrong soprano, an empty one", [](auto &m) { m[1].soprano = note(A, 0, 4); m[3].soprano.reset(); },
         {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}, "Basse : 3 / 3, Soprano : 1 / 3, Chiffrages : 4 / 4",
         "Note : 15,6 / 20"},
        {"the right letter in the wrong octave", [](auto &m) { m[2].soprano = note(G, 0, 5); }, {1, 1, 1, 1},
         {1, 1, 0, 1}, {1, 1, 1, 1}, "Basse : 3 / 3, Soprano : 2 / 3, Chiffrages : 4 / 4", "Note : 17,8 / 20"},
        {"a wrong figure, the given measure's counted", [](auto &m) { m[0].figure = 2; m[2].figure = 9; },
         {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, "Basse : 3 / 3, Soprano : 3 / 3, Chiffrages : 2 / 4",
         "Note : 16,7 / 20"},
        {"a note spelt otherwise sounds right", [](auto &m) { m[1].bass = note(E, 1, 3); }, {1, 1, 1, 1},
         {1, 1, 1, 1}, {1, 1, 1, 1}, "Basse : 3 / 3, Soprano : 3 / 3, Chiffrages : 4 / 4", "Note : 20 / 20"},
    };
    for (const Row &row : rows) {
        std::vector<DictationMeasure> written = rightOnes();
        row.change(written);
        const DictationMarks marks = markDictation(corrige, written);
        EXPECT_EQ(marks.bassRight, row.bass) << row.what;
        EXPECT_EQ(marks.sopranoRight, row.soprano) << row.what;
        EXPECT_EQ(marks.figureRight, row.figures) << row.what;
        EXPECT_EQ(dictationCountsText(marks), row.counts) << row.what;
        EXPECT_EQ(dictationMarkText(marks, ','), row.mark) << row.what;
    }
}

TEST(DictationExercise, hearingsCountedAsAnExamCountsThem)
{
    struct Row {
        // 0 means no limit.
        int limit;
        const char *presses; // r replay, c cadence, b bass
        int sounds;          // what played, "?" included
        const char *text;
    };
    // Asking is itself the first hearing. With a limit of 3, "rcb" plays the question, a replay
    // and the cadence, and the bass is refused. With no limit, nine sounds are played but the text
    // counts 7, the question and its six replays.
    const std::vector<Row> rows = {
        {4, "rrrr", 4, "Écoutes : 4 / 4"},  // "?" and three replays; the fourth refused
        {4, "cbrr", 4, "Écoutes : 4 / 4"},  // the cadence and the bass count
        {3, "rcb", 3, "Écoutes : 3 / 3"},
        {0, "rrrrrrcb", 9, "Écoutes : 7"},  // unlimited: the cadence and the bass not counted
    };
    for (const Row &row : rows) {
        fakes::RecordingProgressionSound sound;
        RandomSource random(7);
        DictationExercise exercise(sound, random);
        // Must also leave the sound untouched, as the number of sounds played is compared below.
        EXPECT_FALSE(exercise.replay()); // nothing asked
        exercise.setHearingLimit(row.limit);
        exercise.ask(cadenceInC());
        for (const char *p = row.presses; *p; ++p) {
            if (*p == 'r')
                exercise.replay();
            else if (*p == 'c')
                exercise.playCadence();
            else
                exercise.playBass();
        }
        EXPECT_EQ(static_cast<int>(sound.played.size()), row.sounds) << row.presses;
        EXPECT_EQ(exercise.hearings().text(), row.text) << row.presses;
    }
    // A new dictation counts anew; a dictation marked plays nothing more.
    fakes::RecordingProgressionSound sound;
    RandomSource random(7);
    DictationExercise exercise(sound, random);
    exercise.setHearingLimit(3);
    exercise.ask(cadenceInC());
    exercise.replay();
    exercise.replay();
    exercise.giveUp();
    EXPECT_EQ(exercise.state(), DictationState::GivenUp);
    EXPECT_FALSE(exercise.replay());
    // Called with no progression, the exercise finds one itself. The limit of 3 is kept while the
    // count starts again at 1.
    exercise.ask();
    EXPECT_EQ(exercise.hearings().text(), "Écoutes : 1 / 3");
    EXPECT_TRUE(exercise.replay());
}

// Keys played together: the lowest the bass, the highest the soprano, whatever the voice of
// the cursor, which keeps it and goes on only once both are written; one note alone goes to
// the cursor's voice. The exercise tells each of them as a change, and nothing once marked.
TEST(DictationExercise, aChordPlayedGivesTheBassAndTheSoprano)
{
    struct Changes final : DictationObserver {
        void dictationChanged(const DictationExercise &) override { ++count; }
        int count = 0;
    };
    fakes::RecordingProgressionSound sound;
    RandomSource random(7);
    DictationExercise exercise(sound, random);
    Changes changes;
    exercise.addObserver(changes);
    exercise.ask(cadenceInC());
    const DictationEntry &entry = exercise.entry(); // on the second measure's bass
    exercise.switchVoice();
    EXPECT_EQ(exercise.playNotes({65, 53, 60}).refusal, "");
    EXPECT_EQ(written(entry, 1, Bass), note(F, 0, 3));
    EXPECT_EQ(written(entry, 1, Soprano), note(F, 0, 4));
    EXPECT_EQ((std::pair{entry.measure(), entry.voice()}), (std::pair{2, static_cast<int>(Soprano)}));

    // A bass out of its range: the bass's word, the soprano written, the cursor stays.
    EXPECT_NE(exercise.playNotes({20, 67}).refusal, "");
    EXPECT_FALSE(written(entry, 2, Bass));
    EXPECT_EQ(written(entry, 2, Soprano), note(G, 0, 4));
    EXPECT_EQ(entry.measure(), 2);
    EXPECT_EQ(exercise.playNotes({67}).refusal, ""); // G4 again, in the soprano: on to the last measure
    EXPECT_EQ(entry.measure(), 3);
    EXPECT_EQ(changes.count, 4);
    EXPECT_FALSE(exercise.playNotes({}).accepted);
    exercise.giveUp();
    EXPECT_FALSE(exercise.playNotes({48, 60}).accepted);
    EXPECT_EQ(changes.count, 4);
}

TEST(DictationExercise, correctOnlyOnceEveryMeasureIsWritten)
{
    fakes::RecordingProgressionSound sound;
    RandomSource random(7);
    DictationExercise exercise(sound, random);
    exercise.ask(cadenceInC());
    const DictationEntry &entry = exercise.entry();
    EXPECT_EQ(written(entry, 0, Bass), note(C, 0, 3)); // given
    EXPECT_EQ(written(entry, 0, Soprano), note(C, 0, 5));
    press(exercise, "F Right G Right C ^Down Tab Left Left C Right G Right G");
    for (int m = 0; m < 3; ++m) {
        exercise.move(-4);
        exercise.move(m);
        exercise.setFigure(1);
    }
    EXPECT_FALSE(exercise.correct());
    EXPECT_EQ(exercise.state(), DictationState::Writing);
    exercise.move(3);
    exercise.setFigure(1);
    EXPECT_TRUE(exercise.correct());
    EXPECT_EQ(exercise.state(), DictationState::Corrected);
    EXPECT_EQ(dictationCountsText(exercise.marks()), "Basse : 3 / 3, Soprano : 3 / 3, Chiffrages : 4 / 4");
}

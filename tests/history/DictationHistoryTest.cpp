// SPDX-License-Identifier: GPL-3.0-or-later
// The dictations in the history: a marked dictation's row from the exercise, written and read
// back with its measures, the marks over time in order, and the keeper that writes it as the
// exercise tells its changes.
#include "HistoryDamage.h"
#include "HistoryTestSupport.h"
#include "RecordingProgressionSound.h"
#include "ResultsLogTestSupport.h"

#include "base/RandomSource.h"
#include "history/HistoryStore.h"
#include "history/progression/DictationHistory.h"
#include "history/progression/DictationHistoryKeeper.h"
#include "trainer/dictation/DictationExercise.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

// I V I in D major: the bass D3 A2 D3, the soprano F sharp 4, E4, D4.
Progression threeChords()
{
    Progression p;
    p.key = {2, Mode::Major};
    p.formula = 3;
    p.chords = {{1, 1}, {5, 1}, {1, 1}};
    p.voices = {{50, 57, 62, 66}, {45, 57, 61, 64}, {50, 57, 62, 62}};
    p.cadence = p.voices;
    return p;
}

} // namespace

TEST(DictationHistory, aMarkedDictationWrittenAndReadBack)
{
    fakes::RecordingProgressionSound sound;
    RandomSource random(1);
    DictationExercise exercise(sound, random);
    exercise.setHearingLimit(3);
    exercise.ask(threeChords());
    exercise.replay();
    exercise.playNotes({45});           // A2, right
    exercise.letter(2);                 // E2 (nearest A2) in the last measure: wrong
    exercise.switchVoice();
    exercise.move(-1);
    exercise.letter(2);                 // E4, right
    exercise.setFigure(9);              // wrong
    exercise.move(-1);
    exercise.setFigure(1);
    exercise.giveUp();                  // the last soprano and figure left empty

    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available()) << store.failure();
    const DictationRow row = dictationRow(exercise, March14);
    EXPECT_EQ(row.hearingsUsed, 2);
    EXPECT_TRUE(row.givenUp);
    ASSERT_EQ(row.measures.size(), 3U);
    EXPECT_EQ(row.measures[0], (DictationMeasureRow{1, 1, 1, "50576266", 50, "D3", 66, "F#4", 1, true, true, true}));
    EXPECT_EQ(row.measures[1], (DictationMeasureRow{2, 5, 1, "45576164", 45, "A2", 64, "E4", 9, true, true, false}));
    EXPECT_EQ(row.measures[2], (DictationMeasureRow{3, 1, 1, "50576262", 40, "E2", std::nullopt, "", 0, false, false,
                                                    false}));
    EXPECT_EQ((std::vector<int>{row.bassRight, row.bassCount, row.sopranoRight, row.sopranoCount, row.figuresRight,
                                row.figureCount}),
              (std::vector<int>{1, 2, 1, 2, 1, 3}));

    DictationRow later = row;
    later.markedAtUtcMs = March14 + Day;
    later.mark = 17.5;
    later.givenUp = false;
    EXPECT_EQ(recordDictation(store, later), 1);
    EXPECT_EQ(recordDictation(store, row), 2);
    EXPECT_EQ(dictations(store), (std::vector<DictationRow>{row, later}));
    EXPECT_EQ(dictationMarks(store),
              (std::vector<DictationMarkPoint>{{March14, row.mark}, {March14 + Day, 17.5}}));
    EXPECT_TRUE(store.failure().empty());
}

// A dictation being written is rewritten under its id, its measures replaced; when its row is
// gone (a damaged history recovered into a new file without it), it is written anew.
TEST(DictationHistory, aDictationBeingWrittenRewrittenInPlaceOrAnew)
{
    fakes::RecordingProgressionSound sound;
    RandomSource random(1);
    DictationExercise exercise(sound, random);
    exercise.ask(threeChords());
    exercise.playNotes({45});

    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available()) << store.failure();
    const DictationRow writing = dictationRow(exercise, March14);
    EXPECT_FALSE(writing.marked);
    const auto id = keepDictation(store, std::nullopt, writing);
    ASSERT_TRUE(id);

    exercise.letter(2);
    exercise.correct();
    exercise.giveUp();
    const DictationRow marked = dictationRow(exercise, March14 + 1000);
    EXPECT_TRUE(marked.marked);
    EXPECT_EQ(keepDictation(store, id, marked), id);
    EXPECT_EQ(dictations(store), (std::vector<DictationRow>{marked}));

    sqlite3_exec(store.connection(), "DELETE FROM dictation_measures; DELETE FROM dictations", nullptr, nullptr,
                 nullptr);
    EXPECT_TRUE(keepDictation(store, id, writing));
    EXPECT_EQ(dictations(store), (std::vector<DictationRow>{writing}));
    EXPECT_TRUE(dictationMarks(store).empty());
    EXPECT_TRUE(store.failure().empty());
}

// A dictation that cannot be written yet (another program holds the lock, the disk is full)
// is kept by its window and written whole at its next change: said as delayed, never as not
// written, and a line says when writing resumes.
TEST(DictationHistory, aDelayedDictationIsSaidDelayedThenResumed)
{
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "lock");
        fakes::RecordingProgressionSound sound;
        RandomSource random(1);
        DictationExercise exercise(sound, random);
        exercise.ask(threeChords());
        exercise.playNotes({45});

        TemporaryFolder folder;
        MountedFolder tiny(folder.path() / "share", "size=256k", 0);
        if (fullDisk && !tiny.mounted())
            GTEST_SKIP() << tiny.why();
        const fs::path file = folder.path() / "share" / "history.sqlite";
        std::vector<std::string> reports;
        HistoryStore store(file, March14, [&reports](const std::string &text) { reports.push_back(text); });
        ASSERT_TRUE(store.available()) << store.failure();
        store.setBusyTimeouts(5, 5);
        const fs::path filler = folder.path() / "share" / "filler";
        sqlite3 *other = nullptr;
        if (fullDisk) {
            std::ofstream fill(filler, std::ios::binary);
            const std::string block(4096, 'f');
            for (int i = 0; i < 100 && fill.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
            }
        } else {
            ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        DictationRow row = dictationRow(exercise, March14);
        row.measures.resize(40, row.measures.back()); // more than the last pages hold
        for (std::size_t m = 0; m < row.measures.size(); ++m)
            row.measures[m].position = static_cast<int>(m) + 1;
        EXPECT_FALSE(keepDictation(store, std::nullopt, row));
        EXPECT_FALSE(keepDictation(store, std::nullopt, row));
        ASSERT_EQ(reports.size(), 1u) << "said once";
        EXPECT_NE(reports[0].find("écriture différée (enregistrement d'une dictée"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(fullDisk ? "full" : "locked"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("la dictée est gardée pour la suivante"), std::string::npos) << reports[0];
        EXPECT_EQ(reports[0].find("non enregistré"), std::string::npos) << reports[0];

        if (fullDisk) {
            fs::remove(filler);
        } else {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        EXPECT_TRUE(keepDictation(store, std::nullopt, row));
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1], "Historique des réponses : écriture reprise (" + file.string() + ")");
        EXPECT_EQ(dictations(store).size(), 1u);
    }
}

// The keeper, an observer of the exercise: nothing for hearings alone, a row from the first
// note, rewritten in place at each change and at the mark with what was written and what was
// right; the next dictation gets a row of its own.
TEST(DictationHistoryKeeper, keptFromTheFirstNoteRewrittenInPlaceAndMarked)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available()) << store.failure();
    std::int64_t now = March14;
    DictationHistoryKeeper keeper([&store]() -> HistoryStore & { return store; }, [&now] { return now; });
    fakes::RecordingProgressionSound sound;
    RandomSource random(1);
    DictationExercise exercise(sound, random);
    exercise.addObserver(keeper);
    exercise.setHearingLimit(3);

    exercise.ask(threeChords());
    exercise.replay();
    EXPECT_TRUE(dictations(store).empty()) << "hearings alone keep nothing";
    exercise.playNotes({45}); // A2, right; the cursor on to the last measure
    std::vector<DictationRow> rows = dictations(store);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_FALSE(rows[0].marked);
    EXPECT_EQ(rows[0].measures[1].bassWritten, "A2");
    EXPECT_EQ(rows[0].hearingsUsed, 2);

    exercise.switchVoice();
    exercise.move(-1);
    exercise.letter(3); // F sharp 4 (the key's F) where E4 was played: wrong
    now += 1000;
    exercise.giveUp();
    rows = dictations(store);
    ASSERT_EQ(rows.size(), 1U) << "rewritten under its id";
    EXPECT_TRUE(rows[0].marked);
    EXPECT_TRUE(rows[0].givenUp);
    EXPECT_EQ(rows[0].markedAtUtcMs, March14 + 1000);
    const DictationMeasureRow &second = rows[0].measures[1];
    EXPECT_EQ((std::vector<std::string>{second.bassWritten, second.sopranoWritten}),
              (std::vector<std::string>{"A2", "F#4"}));
    EXPECT_EQ((std::vector<bool>{second.bassRight, second.sopranoRight, second.figureRight}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rows[0].sopranoRight, 0); // the given one is not counted

    exercise.playNotes({50}); // marked: nothing more is written
    exercise.ask(threeChords());
    exercise.playNotes({45});
    EXPECT_EQ(dictations(store).size(), 2U) << "a new dictation, a new row";
    EXPECT_TRUE(store.failure().empty());
}

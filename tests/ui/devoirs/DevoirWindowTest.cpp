// SPDX-License-Identifier: GPL-3.0-or-later
// The devoir's window with a stand-in runner (its name kept, parts in turn, the copy written
// and taken up), and the real runner's windows "Enchaînements" for the Enchaînements and Dictée
// parts: their choices fixed, "?" drawing among the part's formulas and keys, the answers in
// the copy, the window closed at the part's end.
#include "devoirs/DevoirFile.h"
#include "ui/devoirs/DevoirExerciseRunner.h"
#include "ui/devoirs/DevoirWindow.h"

#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "base/RandomSource.h"
#include "theory/progression/ProgressionFormulas.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace accords;

namespace {

// Runs nothing: keeps what it was asked, and answers as a test tells it.
class StandInRunner : public DevoirPartRunner {
public:
    // Keeps the address of the session's own part, not a copy, so that a test can write answers
    // where the real runner would. The two callbacks are kept as well and stay uncalled until the
    // test calls them, which lets it stop at any moment of a part.
    void runPart(const DevoirPart &p, CopyPart &copyPart, PartChanged changed, std::function<void()> ended) override
    {
        runs.push_back(p.kind);
        part = &copyPart;
        told = std::move(changed);
        end = std::move(ended);
    }
    void stopPart() override { ++stops; }

    std::vector<PartKind> runs;
    CopyPart *part = nullptr;
    PartChanged told;
    std::function<void()> end;
    int stops = 0;
};

// Goes through `readDevoir`, so the tests start from what a file would give, its defaults included
// (level 1, tempo 60). The raw string needs its `x` delimiter because `(majeur)"` holds the `)"`
// that would end a plain one. Parts 2 and 3 have one formula and one key each, which leaves the
// draw a single outcome.
Devoir threeParts()
{
    const DevoirReading reading = readDevoir(R"x({"format": "accords-devoir", "version": 1, "titre": "Devoir 3",
        "professeur": "Mme Lefèvre", "parties": [{"type": "accords", "nombre": 1},
        {"type": "enchainements", "formules": ["Cadence parfaite (majeur)"], "tonalites": ["ré majeur"], "nombre": 1},
        {"type": "dictee", "formules": ["Cadence parfaite (mineur)"], "tonalites": ["la mineur"], "ecoutes": 3, "nombre": 1}]})x");
    EXPECT_TRUE(reading.devoir) << reading.error;
    return *reading.devoir;
}

// The entries as texts, so that a whole list can be compared at once and a failure prints it.
QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Two sittings share one temporary folder, which holds both the settings and the copies. The first
// does part 1 and writes the copy; the second, with a new session and window, must find the name
// in the settings and the place to resume in the copy.
TEST(DevoirWindow, AsksTheNameOnceRunsEachPartInTurnAndWritesTheCopy)
{
    QTemporaryDir home;
    fakes::ManualClock clock({2027, 1, 10, 14, 3, 0, 0});
    const QString settings = home.filePath(QStringLiteral("Accords.conf"));
    const std::filesystem::path folder = devoirsFolder(home.path().toStdString());
    DevoirSession session(threeParts(), std::string(64, 'a'), folder, clock);
    StandInRunner runner;
    DevoirWindow window(session, runner, ',', settings, {"partie 1 : champ «couleur» inconnu, ignoré"});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Devoir — Devoir 3"));
    EXPECT_EQ(lines(window.partsList()),
              (QStringList{QStringLiteral("1. Accords — Accords parfaits, positions réduites, accords arpégés, Piano acoustique, 1 question"),
                           QStringLiteral("2. Enchaînements — niveau 1, 1 formule, ré majeur, tempo 60, plaqués, 1 enchaînement"),
                           QStringLiteral("3. Dictée — niveau 1, 1 formule, la mineur, tempo 60, plaqués, 3 écoutes, 1 dictée")}));
    EXPECT_FALSE(window.startButton()->isEnabled()); // no name yet
    window.studentName()->setText(QStringLiteral("Camille Martin"));
    EXPECT_TRUE(window.startButton()->isEnabled());
    EXPECT_EQ(window.startButton()->text(), QStringLiteral("Commencer la partie 1"));
    window.start();
    // One start runs one part: the others wait for the button.
    ASSERT_EQ(runner.runs, (std::vector<PartKind>{PartKind::Chords}));
    EXPECT_FALSE(window.studentName()->isEnabled()); // asked once
    EXPECT_FALSE(window.startButton()->isEnabled()); // while the part runs
    // From here the test plays the runner, in its order: the answers and `finished` go into the
    // copy, then `told` reports the change, then `end` says the part is over. One question right
    // at the first press gives the 20,00 below.
    runner.part->questions = {{3, {{3, 900}}, false, 900}};
    runner.part->finished = true;
    runner.told(true);
    runner.end();
    EXPECT_TRUE(lines(window.partsList())[0].endsWith(QStringLiteral("— faite, note 20,00 / 20")));
    EXPECT_EQ(window.startButton()->text(), QStringLiteral("Commencer la partie 2"));
    // The name is made of the devoir's title and the student's name.
    const std::filesystem::path copie = folder / "Devoir 3 - Camille Martin.accords-copie";
    ASSERT_TRUE(std::filesystem::exists(copie));
    const FileBytes bytes = readFileBytes(copie, MaximumCopieBytes, "une copie");
    ASSERT_TRUE(bytes.bytes);
    // Read back from the disk, the copy must still agree with its own control.
    EXPECT_EQ(readCopie(*bytes.bytes).status, CopieStatus::Intact);

    // Another sitting: the name is kept, the copy taken up at the second part.
    DevoirSession again(threeParts(), std::string(64, 'a'), folder, clock);
    StandInRunner second;
    // The same settings file gives the name back; the same digest and folder let the session find
    // the copy.
    DevoirWindow later(again, second, ',', settings);
    EXPECT_EQ(later.studentName()->text(), QStringLiteral("Camille Martin"));
    later.start();
    // Part 1 is finished in the copy, so it is not run again.
    EXPECT_EQ(second.runs, (std::vector<PartKind>{PartKind::Progressions}));
    EXPECT_EQ(later.statusLabel()->text(), QStringLiteral("Copie reprise à la partie 2."));
    QTemporaryDir out;
    EXPECT_EQ(later.printTo(out.filePath(QStringLiteral("copie.pdf"))), QString());
    later.close();
    // `end` was not called, so part 2 was still running when the window closed: the window must
    // stop it, and just once.
    EXPECT_EQ(second.stops, 1);
}

// Drives the real runner with a hand-set clock, a recorded sound and a fixed seed, and counts what
// it reports: `told` and `ended` for the devoir, `prepared` for windows made ready, `historyTold`
// for the dictation history.
struct RunnerFixture : ::testing::Test {
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{11};
    std::vector<bool> told;
    int ended = 0;
    int prepared = 0;
    int historyTold = 0;
    // Its `told` is a reference to the fixture's `historyTold`, not the vector of the same name.
    // The runner takes ownership of the observer, so the count has to live outside it to be read.
    struct CountingHistory : DictationObserver {
        int &told;
        explicit CountingHistory(int &counter) : told(counter) {}
        void dictationAsked(const DictationExercise &) override { ++told; }
        void dictationChanged(const DictationExercise &) override { ++told; }
        void dictationMarked(const DictationExercise &) override { ++told; }
    };
    // Declared last because it holds the addresses of the members above: they are built before it
    // and destroyed after it.
    DevoirExerciseRunner runner{{nullptr, {}, &sound, &clock, &random, ',', [this](ProgressionWindow &) { ++prepared; },
                                 std::make_unique<CountingHistory>(historyTold)}};

    void run(const DevoirPart &part, CopyPart &copyPart)
    {
        runner.runPart(part, copyPart, [this](bool finished) { told.push_back(finished); }, [this] { ++ended; });
    }
};

// The notes quote the devoir file's own words: shown as they are, never read as markup (an
// image's path followed, a link).
TEST(DevoirWindow, ShowsTheFilesNotesAsPlainText)
{
    QTemporaryDir home;
    fakes::ManualClock clock({2027, 1, 10, 14, 3, 0, 0});
    DevoirSession session(threeParts(), std::string(64, 'a'), devoirsFolder(home.path().toStdString()), clock);
    StandInRunner runner;
    // The tags would make a label left on Qt's automatic format read this note as rich text.
    const std::string note = "partie 1 : champ «<img src=\"/etc/motd\"><b>gras</b>» inconnu, ignoré";
    DevoirWindow window(session, runner, ',', home.filePath(QStringLiteral("Accords.conf")), {note});
    const auto *notes = window.findChild<QLabel *>(QStringLiteral("devoirNotes"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->textFormat(), Qt::PlainText);
    EXPECT_EQ(notes->text().toStdString(), note);
    EXPECT_EQ(window.statusLabel()->textFormat(), Qt::PlainText);
}

TEST_F(RunnerFixture, RunsEnchainementsWithTheirChoicesFixedAndClosesAtTheEnd)
{
    const Devoir devoir = threeParts();
    // Without a session the part of the copy is made by hand, with its kind set to match the part
    // that is run.
    CopyPart copyPart;
    copyPart.kind = PartKind::Progressions;
    run(devoir.parts[1], copyPart);
    ProgressionWindow *window = runner.progressionWindow();
    ASSERT_NE(window, nullptr);
    // The preparing callback receives each window the runner opens, so it has run once here.
    EXPECT_EQ(prepared, 1);
    const QList<QAction *> entries = window->settingsMenu->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.front()->text(), QStringLiteral("Réglages fixés par le devoir"));
    for (const QAction *entry : entries)
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    QTest::mouseClick(window->questionButton, Qt::LeftButton);
    ASSERT_TRUE(window->exercise().pending());
    // One key and one formula to draw from: the result does not depend on the seed.
    EXPECT_EQ(window->exercise().progression().key, (Key{2, Mode::Major}));
    EXPECT_EQ(window->exercise().progression().formula, devoir.parts[1].formulas.front());
    // Answers every chord with its own degree and figure. The part asks for one progression, so
    // the last chord completes the part as well as the question.
    for (const ChordInKey &chord : window->exercise().progression().chords) {
        window->pressDegree(chord.degree);
        window->pressFigure(chord.chordType);
    }
    // A single report for the whole progression, not one for each chord, and it already says that
    // the part is finished.
    EXPECT_EQ(told, (std::vector<bool>{true}));
    ASSERT_EQ(copyPart.progressions.size(), 1u);
    EXPECT_TRUE(copyPart.finished);
    // The end may come later, through the event loop; this waits for it by processing events,
    // where a plain comparison could look too early.
    QTRY_COMPARE(ended, 1);
    EXPECT_EQ(runner.progressionWindow(), nullptr); // closed and gone
}

TEST_F(RunnerFixture, RunsTheDictationWithItsHearingsAndTellsTheHistoryToo)
{
    const Devoir devoir = threeParts();
    CopyPart copyPart;
    copyPart.kind = PartKind::Dictation;
    run(devoir.parts[2], copyPart);
    ProgressionWindow *window = runner.progressionWindow();
    ASSERT_NE(window, nullptr);
    DictationPanel *panel = window->dictationPanel();
    EXPECT_TRUE(panel->dictationMode());
    QTest::mouseClick(panel->questionButton, Qt::LeftButton);
    ASSERT_TRUE(panel->exercise().writing());
    // The limit comes from the "ecoutes" field of the devoir.
    EXPECT_EQ(panel->exercise().hearingLimit(), 3);
    EXPECT_EQ(panel->exercise().progression().key, (Key{9, Mode::Minor}));
    // Giving up still leaves a record, marked as such, and counts as the one dictation asked, so
    // the part ends.
    panel->giveUp();
    ASSERT_EQ(copyPart.dictations.size(), 1u);
    EXPECT_TRUE(copyPart.dictations.front().givenUp);
    // A lower bound, because changes made between the asking and the marking are counted too.
    EXPECT_GE(historyTold, 2); // asked and marked, at least
    EXPECT_EQ(told, (std::vector<bool>{true}));
    QTRY_COMPARE(ended, 1);
}

// Closing the window is not finishing the part. The open question leaves no record and no change
// is reported, but `ended` must still be called, since that is how the caller learns that the part
// no longer runs.
TEST_F(RunnerFixture, AWindowClosedMidWayDropsWhatIsOpenAndEnds)
{
    const Devoir devoir = threeParts();
    CopyPart copyPart;
    copyPart.kind = PartKind::Progressions;
    run(devoir.parts[1], copyPart);
    ProgressionWindow *window = runner.progressionWindow();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->questionButton, Qt::LeftButton);
    window->close();
    QTRY_COMPARE(ended, 1);
    EXPECT_TRUE(copyPart.progressions.empty());
    EXPECT_FALSE(copyPart.finished);
    EXPECT_TRUE(told.empty());
}

} // namespace

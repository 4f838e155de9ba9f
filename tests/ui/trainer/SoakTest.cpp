// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session through the window: thousands of questions with every kind of
// press, replays, give-ups, menu entries and closes, some of them with a results file that
// fails. After every step the window is checked against a model kept by the test; at the
// end the results file must hold exactly the series that were logged.

#include "FormFixture.h"

#include "theory/AnswerGrid.h"
#include "base/Clock.h"
#include "base/RealText.h"
#include "results/RecordLine.h"
#include "trainer/Score.h"
#include "results/ResultsLogFiles.h"
#include "base/StoredReal.h"
#include "results/Windows1252.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>

using namespace accords;
using namespace accords::fakes;

namespace {

constexpr int SoakQuestions = 5000;

const std::vector<std::string> SuccessJingle = {"on 86", "off 86", "on 87", "off 87", "on 88", "off 88",
                                                "on 89", "off 89", "on 90", "off 90"};
const std::vector<std::string> FailureJingle = {"on 34", "off 34", "on 33", "off 33", "on 32", "off 32",
                                                "on 31", "off 31", "on 30", "off 30"};

// The real file-system calls, except that one kind of call can be made to fail for the
// next append.
class FlakyFiles final : public ResultsLogFiles {
public:
    enum class Failure { None, Lock, Write, Flush, ReadOnly };

    void arm(Failure failure) { m_failure = failure; }
    void disarm() { m_failure = Failure::None; }

    int flock(int fd, int operation) override
    {
        return m_failure == Failure::Lock ? fail(EWOULDBLOCK) : ResultsLogFiles::flock(fd, operation);
    }
    ssize_t write(int fd, const void *buffer, std::size_t size) override
    {
        return m_failure == Failure::Write ? fail(ENOSPC) : ResultsLogFiles::write(fd, buffer, size);
    }
    int fsync(int fd) override { return m_failure == Failure::Flush ? fail(EIO) : ResultsLogFiles::fsync(fd); }
    int open(const char *path, int flags, mode_t mode) override
    {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        return m_failure == Failure::ReadOnly && writing ? fail(EACCES) : ResultsLogFiles::open(path, flags, mode);
    }
    // The wait for the lock passes without sleeping.
    std::chrono::steady_clock::time_point steadyNow() override { return m_now; }
    void sleepFor(std::chrono::nanoseconds duration) override { m_now += duration; }

private:
    static int fail(int error)
    {
        errno = error;
        return -1;
    }
    Failure m_failure = Failure::None;
    std::chrono::steady_clock::time_point m_now;
};

// What the window should show, kept apart from the window's own state.
struct Model {
    int category = 1;
    int chordTypeCount = 8;
    int positionMode = 1;
    bool arpeggiated = true;

    bool pending = false;
    bool highlighted = false;
    bool replayVisible = false;
    int questions = 0;
    int correct = 0;
    int wrong = 0;
    int abandons = 0;
    bool marked = false;
    int questionStart = 0;  // seconds since midnight
    long long totalReflection = 0;
    std::vector<int> asked; // chord types of the series, in order
    int overMidnight = 0;   // resolved questions that were asked before a midnight

    void reset()
    {
        pending = highlighted = replayVisible = marked = false;
        questions = correct = wrong = abandons = 0;
        totalReflection = 0;
        asked.clear();
    }
    void resolve(int questionEnd)
    {
        int length = questionEnd - questionStart;
        if (length < 0) { // over midnight: the question still counts its true length
            length += SecondsPerDay;
            ++overMidnight;
        }
        totalReflection += length;
        pending = false;
        highlighted = true;
        marked = true;
    }
    double mark() const { return StoredReal(20.0 * correct / (correct + wrong + abandons)); }
};

class Soak : public FormFixture {
protected:
    Soak() : FormFixture(7), actions(20260315)
    {
        // The form holds a reference to the fixture's log: give it the flaky calls.
        resultsLog = ResultsLog(resultsFolder / "Résultats.txt", files);
    }

    int secondsNow() const { return secondsSinceMidnight(clock.now()); }

    // The user thinks for a while between two steps; a question pending in the last
    // seconds of a day is answered after midnight.
    void think()
    {
        if (model.pending && nearMidnight())
            clock.advanceMilliseconds(50'000);
        clock.advanceMilliseconds(actions.uniform(0, 20) * 1000LL + actions.uniform(0, 999));
    }
    // Steps are never more than 25 s apart, so one of them falls in these 40 s each day.
    bool nearMidnight() const { return secondsNow() >= SecondsPerDay - 40; }

    void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A press in Image1 through the picture's own mouse event.
    void pressImage(QPoint at) { QTest::mouseClick(form->Image1, Qt::LeftButton, Qt::NoModifier, at); }

    // A point well inside the cell of `chordType`.
    QPoint insideCell(int chordType)
    {
        const int index = chordType - 1;
        return {GridLeft + 70 * (index % 4) + actions.uniform(2, 67), 35 * (index / 4) + actions.uniform(2, 32)};
    }

    std::vector<std::string> expectedChord() const
    {
        if (model.arpeggiated)
            return arpeggio(state.ChordNotes);
        std::vector<std::string> ons;
        std::vector<std::string> offs;
        for (std::size_t i = 0; i + 1 < state.ChordNotes.size(); i += 2) {
            const std::string note = std::to_string(std::stoi(state.ChordNotes.substr(i, 2)));
            ons.push_back("on " + note);
            offs.push_back("off " + note);
        }
        ons.insert(ons.end(), offs.begin(), offs.end());
        return ons;
    }

    void checkChordNotes()
    {
        const std::string &notes = state.ChordNotes;
        ASSERT_TRUE(!notes.empty() && notes.size() % 2 == 0) << notes;
        int previous = 0;
        for (std::size_t i = 0; i < notes.size(); i += 2) {
            const int note = std::stoi(notes.substr(i, 2));
            if (i == 0) {
                EXPECT_GE(note, 46) << notes;
                EXPECT_LE(note, 64) << notes;
            } else {
                EXPECT_GT(note, previous) << notes;
            }
            previous = note;
        }
        EXPECT_LE(previous, 87) << notes;
    }

    // ---- Steps ----

    void ask()
    {
        click(form->BitBtn1);
        ++model.questions;
        model.pending = true;
        model.highlighted = false;
        model.replayVisible = true;
        model.questionStart = secondsNow();
        const int chord = state.AskedChord;
        ASSERT_GE(chord, 1);
        ASSERT_LE(chord, model.chordTypeCount);
        // The series goes through its shuffled order, then through the same order again.
        const std::size_t n = static_cast<std::size_t>(model.chordTypeCount);
        const std::size_t at = model.asked.size();
        if (at < n) {
            EXPECT_EQ(std::count(model.asked.begin(), model.asked.end(), chord), 0) << "asked twice: " << chord;
        } else {
            EXPECT_EQ(chord, model.asked[at - n]);
        }
        model.asked.push_back(chord);
        checkChordNotes();
        EXPECT_EQ(takeSent(), expectedChord());
    }

    void replay()
    {
        click(form->BitBtn4);
        EXPECT_EQ(takeSent(), expectedChord());
    }

    void answerRight()
    {
        const int end = secondsNow();
        pressImage(insideCell(state.AskedChord));
        ++model.correct;
        model.resolve(end);
        EXPECT_EQ(takeSent(), SuccessJingle);
    }

    void answerWrong()
    {
        int cell = actions.uniform(1, model.chordTypeCount - 1);
        if (cell >= state.AskedChord)
            ++cell;
        pressImage(insideCell(cell));
        if (model.pending) {
            ++model.wrong;
            model.marked = true;
            EXPECT_EQ(takeSent(), FailureJingle);
        } else {
            EXPECT_TRUE(takeSent().empty());
        }
    }

    // Presses that never reach the answer check: the titles left of the cells, the margin
    // below the last row, and the window outside the picture.
    void pressOutside()
    {
        switch (actions.uniform(0, 2)) {
        case 0:
            pressImage({actions.uniform(0, GridLeft), actions.uniform(0, form->Image1->height() - 1)});
            break;
        case 1:
            QTest::mouseClick(form.get(), Qt::LeftButton, Qt::NoModifier,
                              {actions.uniform(0, 639), actions.uniform(form->Image1->y() + form->Image1->height(), 479)});
            break;
        default:
            QTest::mouseClick(form.get(), Qt::LeftButton, Qt::NoModifier, {actions.uniform(0, 639), actions.uniform(0, 30)});
            break;
        }
        EXPECT_TRUE(takeSent().empty());
    }

    void giveUp()
    {
        const int end = secondsNow();
        click(form->BitBtn3);
        ++model.abandons;
        model.resolve(end);
        const std::vector<std::string> sent = takeSent();
        ASSERT_EQ(sent.size(), 20u);
        for (std::size_t i = 0; i < sent.size(); i += 2) {
            const int note = std::stoi(sent[i].substr(3));
            EXPECT_EQ(sent[i], "on " + std::to_string(note));
            EXPECT_EQ(sent[i + 1], "off " + std::to_string(note));
            EXPECT_GE(note, 72);
            EXPECT_LE(note, 95);
        }
    }

    // Logs the series when it has a question, arming a failure of the results file first
    // now and then. Returns whether the step that logs may go on.
    bool logSeries(bool mayFail = true)
    {
        if (model.questions == 0)
            return true;
        const bool failing = mayFail && actions.uniform(1, 4) == 1;
        if (failing) {
            files.arm(static_cast<FlakyFiles::Failure>(actions.uniform(1, 4)));
            closeNextBox();
            ++expectedBoxes;
        } else {
            TrainerState logged;
            logged.Category = model.category;
            logged.PositionMode = model.positionMode;
            logged.Arpeggiated = model.arpeggiated;
            logged.QuestionCount = model.questions;
            logged.CorrectCount = model.correct;
            logged.WrongCount = model.wrong;
            logged.AbandonCount = model.abandons;
            logged.TotalReflection = static_cast<double>(model.totalReflection);
            logged.Mark = model.marked ? model.mark() : NoMark;
            expectedLines.push_back(toWindows1252(recordLine(logged, clock.now(), RegionalSettings::french())));
        }
        return !failing;
    }

    // After a logging step: the file holds exactly what was logged so far.
    void checkFileAfterLogging()
    {
        files.disarm();
        EXPECT_EQ(boxes.size(), expectedBoxes);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes.back().icon, QMessageBox::Critical);
        }
        if (expectedLines.empty()) {
            EXPECT_FALSE(resultsFileExists());
        } else {
            EXPECT_EQ(resultsFileBytes(), expectedFile());
        }
        // No temporary file is ever left beside the results file.
        if (std::filesystem::exists(resultsFolder)) {
            EXPECT_LE(std::distance(std::filesystem::directory_iterator(resultsFolder),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }

    std::string expectedFile() const
    {
        std::string bytes = toWindows1252(ResultsLog::Header) + "\r\n";
        for (const std::string &line : expectedLines)
            bytes += line + "\r\n";
        return bytes;
    }

    void close(bool mayFail = true)
    {
        const bool goesOn = logSeries(mayFail);
        click(form->BitBtn5);
        checkFileAfterLogging();
        EXPECT_EQ(form->isVisible(), !goesOn);
        if (goesOn)
            form->show(); // the user starts the program again; the state was kept
    }

    struct Entry {
        QAction *action;
        void (TForm1::*handler)();
        int category;        // 0: not a category entry
        int chordTypeCount;
        int positionMode;    // 0: not a position entry
        int style;           // 0: not a style entry, 1 arpeggiated, 2 block
    };

    void chooseSetting()
    {
        const Entry entries[] = {
            {form->Ascendants1, &TForm1::Ascendants1Click, 1, 8, 0, 0},
            {form->Descendants1, &TForm1::Descendants1Click, 2, 12, 0, 0},
            {form->Ascendantsetdescendants1, &TForm1::Ascendantsetdescendants1Click, 3, 24, 0, 0},
            {form->Simultans1, &TForm1::Simultans1Click, 4, 28, 0, 0},
            {form->N2, &TForm1::N2Click, 5, 36, 0, 0},
            {form->N1, &TForm1::N1Click, 6, 40, 0, 0},
            {form->reduites, &TForm1::reduitesClick, 0, 0, 1, 0},
            {form->moyennes, &TForm1::moyennesClick, 0, 0, 2, 0},
            {form->Larges, &TForm1::LargesClick, 0, 0, 3, 0},
            {form->plaques, &TForm1::plaquesClick, 0, 0, 0, 2},
            {form->arpeg, &TForm1::arpegClick, 0, 0, 0, 1},
            {form->Barmezro1, &TForm1::Barmezro1Click, 0, 0, 0, 0},
        };
        // The hyphen rows are enabled entries that do nothing.
        const int entryCount = static_cast<int>(std::size(entries));
        const int pick = actions.uniform(0, entryCount + 2);
        if (pick >= entryCount) {
            QAction *rows[] = {form->Facile4intervalles1, form->SurMesure1, form->N3};
            rows[pick - entryCount]->trigger();
            EXPECT_TRUE(takeSent().empty());
            return;
        }
        const Entry &entry = entries[pick];
        const bool goesOn = logSeries();
        // Enabled entries go through the menu; the handlers of disabled ones are called as
        // the program would call them.
        if (entry.action->isEnabled())
            entry.action->trigger();
        else
            (form.get()->*entry.handler)();
        checkFileAfterLogging();
        EXPECT_TRUE(takeSent().empty());
        if (!goesOn)
            return;
        if (entry.category != 0) {
            model.category = entry.category;
            model.chordTypeCount = entry.chordTypeCount;
        }
        if (entry.positionMode != 0)
            model.positionMode = entry.positionMode;
        if (entry.style != 0)
            model.arpeggiated = entry.style == 1;
        model.reset();
    }

    // ---- The checks after every step ----

    void checkInvariants()
    {
        EXPECT_EQ(state.Category, model.category);
        EXPECT_EQ(state.ChordTypeCount, model.chordTypeCount);
        EXPECT_EQ(state.PositionMode, model.positionMode);
        EXPECT_EQ(state.Arpeggiated, model.arpeggiated);
        EXPECT_EQ(state.QuestionCount, model.questions);
        EXPECT_EQ(state.CorrectCount, model.correct);
        EXPECT_EQ(state.WrongCount, model.wrong);
        EXPECT_EQ(state.AbandonCount, model.abandons);
        EXPECT_EQ(state.CorrectCount + state.AbandonCount, state.QuestionCount - (state.QuestionPending ? 1 : 0));
        EXPECT_EQ(state.QuestionPending, model.pending);
        EXPECT_EQ(static_cast<double>(state.TotalReflection), static_cast<double>(model.totalReflection));
        if (model.marked) {
            EXPECT_EQ(static_cast<double>(state.Mark), model.mark());
        } else {
            EXPECT_EQ(static_cast<double>(state.Mark), NoMark);
        }

        // The pending state against what the user can press.
        EXPECT_EQ(form->BitBtn1->isVisible(), !model.pending);
        EXPECT_EQ(form->BitBtn3->isVisible(), model.pending);
        EXPECT_EQ(form->BitBtn4->isVisible(), model.replayVisible);
        EXPECT_EQ(form->Shape1->isVisible(), model.highlighted);
        EXPECT_TRUE(form->BitBtn5->isVisible());
        EXPECT_TRUE(form->Button25->isVisible());

        EXPECT_EQ(form->Label3->text(), QString("Questions: %1").arg(model.questions));
        EXPECT_EQ(form->Label4->text(), QString("Justes : %1").arg(model.correct));
        EXPECT_EQ(form->Label5->text(), QString("Fausses : %1").arg(model.wrong));
        EXPECT_EQ(form->Label6->text(), QString("Abandons : %1").arg(model.abandons));
        if (model.marked) {
            const QString mark = QString::fromStdString(RealText(model.mark(), 5, ','));
            EXPECT_TRUE(form->Label8->text() == "Note  :" + mark || form->Label8->text() == "Moyenne  : " + mark)
                << form->Label8->text().toStdString();
        } else
            EXPECT_EQ(form->Label8->text(), "Note  :");
        EXPECT_EQ(form->Label2->text(), QString::fromUtf8(model.positionMode == 1   ? " Positions réduites "
                                                          : model.positionMode == 2 ? " Positions moyennes "
                                                                                    : " Positions larges "));
        EXPECT_EQ(form->Label9->text(),
                  QString::fromUtf8(model.arpeggiated ? " Accords arpégés " : " Accords plaqués "));
        EXPECT_EQ(form->Image1->height(), model.chordTypeCount / 4 * 35 + 3);
        EXPECT_EQ(form->Image1->y() + form->Image1->height(), 390);
    }

    int weightedPick(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int draw = actions.uniform(1, total);
        int index = 0;
        for (int weight : weights) {
            if (draw <= weight)
                return index;
            draw -= weight;
            ++index;
        }
        return index - 1;
    }

    RandomSource actions; // the user's choices, apart from the program's own generator
    FlakyFiles files;
    Model model;
    std::vector<std::string> expectedLines;
    std::size_t expectedBoxes = 0;
};

TEST_F(Soak, ThousandsOfQuestionsKeepTheScoreAndTheLogTrue)
{
    checkInvariants();
    int questionsAsked = 0;
    std::set<int> stepsTaken;
    for (long long step = 0; questionsAsked < SoakQuestions; ++step) {
        think();
        int kind = 0;
        if (model.pending) {
            // right, wrong, outside, give up, replay, setting, close
            kind = weightedPick({30, 18, 6, 10, 8, 2, 1});
        } else {
            // ask, wrong (no question: nothing happens), outside, replay when shown, setting, close
            kind = std::vector<int>{7, 1, 2, 4, 5, 6}[static_cast<std::size_t>(weightedPick(
                {40, 2, 2, model.replayVisible ? 4 : 0, 2, 1}))];
            if (nearMidnight())
                kind = 7;
            if (kind == 7) {
                ask();
                ++questionsAsked;
            }
        }
        switch (kind) {
        case 0: answerRight(); break;
        case 1: answerWrong(); break;
        case 2: pressOutside(); break;
        case 3: giveUp(); break;
        case 4: replay(); break;
        case 5: chooseSetting(); break;
        case 6: close(); break;
        default: break;
        }
        stepsTaken.insert(kind);
        checkInvariants();
        if (step % 200 == 0)
            QCoreApplication::processEvents(); // let the window paint now and then
        if (HasFailure()) {
            ADD_FAILURE() << "at step " << step << " (kind " << kind << "), question " << questionsAsked;
            return;
        }
    }

    // Finish with a close that logs the last series.
    close(false);
    EXPECT_EQ(resultsFileBytes(), expectedFile());
    EXPECT_EQ(stepsTaken.size(), 8u);
    EXPECT_GE(model.overMidnight, 1) << "no question ran over midnight";
    EXPECT_GE(expectedLines.size(), 50u);
    EXPECT_GE(expectedBoxes, 10u);
}

} // namespace

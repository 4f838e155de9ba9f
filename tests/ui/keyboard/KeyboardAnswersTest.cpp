// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI keyboard's chords reach the trainer only through its window's interface: an
// answer is answerCell on the chord's type, a chord that answers nothing is a note in the
// score panel, and nothing at all is said or judged while no answer is awaited.
#include "trainer/TrainerObserver.h"
#include "trainer/TrainerState.h"
#include "ui/keyboard/KeyboardAnswers.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>
#include <QFont>
#include <QPoint>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace accords;

namespace {

// A trainer's window reduced to what it was asked: the cells answered and the notes shown.
class AskedWindow final : public TrainerWindow {
public:
    explicit AskedWindow(TrainerState &state) : m_state(state), m_grid(new PictureBox(&m_widget)) {}

    const TrainerState &trainerState() const override { return m_state; }
    void addTrainerObserver(TrainerObserver &observer) override { m_observer = &observer; }
    void removeTrainerObserver(TrainerObserver &) override { m_observer = nullptr; }
    bool applySettings(const SeriesSettings &) override { return true; }
    bool finishSeries() override { return true; }
    void setQuestionOrder(const std::vector<int> &) override {}
    void playInQuestionStyle(const std::string &) override {}
    int answerShown() const override { return 0; }
    void answerCell(int cell) override { answered.push_back(cell); }
    bool awaitsAnswer() const override { return m_state.QuestionPending; }

    QWidget &widget() override { return m_widget; }
    PictureBox &answerGrid() override { return *m_grid; }
    QAction *addSettingsEntry(const QString &, const QString &, EntryRole) override { return nullptr; }
    void lockSeriesSettings(const QString &) override {}
    void enableFullSettings(std::function<void()>) override {}
    void setPressInterceptor(PressInterceptor) override {}
    void setRefusedCells(std::function<bool(int)> refused) override { m_refused = std::move(refused); }
    bool refusesCell(int cell) const override { return m_refused && m_refused(cell); }
    void putGridInFocusOrder() override {}
    void showStyleNote(const QString &) override {}
    void showScoreNote(const QString &text) override { note = text.toStdString(); }
    QPoint styleNotePlace() const override { return {}; }
    QFont styleNoteFont() const override { return {}; }

    void askQuestion()
    {
        m_state.QuestionPending = true;
        if (m_observer)
            m_observer->questionAsked(m_state);
    }

    std::vector<int> answered;
    std::optional<std::string> note; // the last note shown, "" once cleared

private:
    TrainerState &m_state;
    TrainerObserver *m_observer = nullptr;
    std::function<bool(int)> m_refused;
    QWidget m_widget;
    PictureBox *m_grid;
};

TEST(KeyboardAnswers, ChordsAnswerThroughTheWindowsInterfaceOnly)
{
    TrainerState state;
    state.ChordTypeCount = 8;
    AskedWindow window(state);
    KeyboardAnswers answers(window, state);

    // No question: nothing judged, nothing said, whatever is played.
    answers.chordPlayed({60, 64, 68});
    answers.chordPlayed({60, 64, 67});
    EXPECT_TRUE(window.answered.empty());
    EXPECT_EQ(window.note, std::nullopt);

    window.askQuestion();
    const struct {
        std::vector<int> notes;
        std::vector<int> answered; // every cell answered so far
        std::string note;
    } played[] = {
        {{60, 64, 68}, {}, "Non reconnu : do mi sol♯"},         // no chord type
        {{55, 59, 62, 65}, {}, "Non reconnu : sol si ré fa"},    // a row not in play
        {{60}, {}, "Non reconnu : sol si ré fa"},                 // one note: not even said
        {{64, 67, 72, 76}, {2}, ""},                              // mi sol do: the note goes
        {{57, 60, 64}, {2, 5}, ""},                               // la do mi: minor
    };
    for (const auto &p : played) {
        answers.chordPlayed(p.notes);
        EXPECT_EQ(window.answered, p.answered) << p.note;
        EXPECT_EQ(window.note.value_or("?"), p.note);
    }

    window.setRefusedCells([](int cell) { return cell == 3; }); // a greyed cell
    answers.chordPlayed({55, 60, 64});
    EXPECT_EQ(window.answered, (std::vector<int>{2, 5}));
    EXPECT_EQ(window.note.value_or("?"), "Non reconnu : sol do mi");

    window.askQuestion(); // a new question clears what was said
    EXPECT_EQ(window.note, "");
}

} // namespace

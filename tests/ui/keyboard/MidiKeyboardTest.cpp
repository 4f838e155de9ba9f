// SPDX-License-Identifier: GPL-3.0-or-later
// Answers played on a MIDI keyboard, on the real window with a recording output: chords judged
// as presses on their cells, sets that name nothing (or a greyed cell) counted nowhere, the
// notes heard at once, the input chosen from the menu and kept; in the progression window,
// while it is the active one, chords judged as its degree and figure presses.

#include "FormFixture.h"

#include "history/progression/ProgressionHistoryRows.h"
#include "midi/InputPort.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/ProgressionFormulas.h"
#include "theory/Voicing.h"
#include "ui/full/ChordSetShade.h"
#include "ui/full/SettingsFile.h"
#include "ui/keyboard/KeyboardAnswers.h"
#include "ui/keyboard/MidiKeyboard.h"
#include "ui/keyboard/ProgressionKeyboardAnswers.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace accords;
using namespace accords::fakes;

namespace {

// An input port that the test plays into by hand, as the input's thread would.
class HandPlayedPort final : public InputPort {
public:
    HandPlayedPort(std::string name, bool open, InputReceiver receiver)
        : m_name(std::move(name)), m_open(open), m_receiver(std::move(receiver))
    {
    }
    bool isOpen() const override { return m_open; }
    std::string portName() const override { return m_open ? m_name : std::string(); }
    void play(std::uint32_t message) { m_receiver(message); }
    // Unplugged (false) and plugged back (true), as the real port follows its device.
    void setOpen(bool open) { m_open = open; }

private:
    std::string m_name;
    bool m_open;
    InputReceiver m_receiver;
};

class MidiKeyboardTest : public FormFixture {
protected:
    MidiKeyboardTest()
    {
        keyboard = std::make_unique<MidiKeyboard>(*form, state, port, clock, handPlayed());
        keyboard->answers().setNotesObserver([this](const std::vector<int> &notes) { observed.push_back(notes); });
        port.openDefault();
    }

    ~MidiKeyboardTest() override { keyboard.reset(); }

    // Inputs that the test plays by hand (keys), among those listed in ports.
    MidiKeyboard::System handPlayed()
    {
        MidiKeyboard::System system;
        system.open = [this](const std::string &name, InputReceiver receiver) -> std::unique_ptr<InputPort> {
            const bool exists = std::find(ports.begin(), ports.end(), name) != ports.end();
            auto input = std::make_unique<HandPlayedPort>(name, exists, std::move(receiver));
            keys = input.get();
            return input;
        };
        system.list = [this] { return ports; };
        system.report = [this](const std::string &text) { reports.push_back(text); };
        return system;
    }

    void ask()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        port.clearMessages();
    }

    // Strikes the notes 10 ms apart on channel 2, then lets them all up; the window's thread
    // then takes the keys.
    void playChord(const std::vector<int> &notes)
    {
        ASSERT_TRUE(keys != nullptr && keys->isOpen());
        for (const int note : notes) {
            keys->play(0x600091u + static_cast<std::uint32_t>(note) * 256u);
            clock.advanceMilliseconds(10);
        }
        for (const int note : notes)
            keys->play(0x0081u + static_cast<std::uint32_t>(note) * 256u);
        QCoreApplication::processEvents();
    }

    // The asked chord type's first voicing over another bass, an octave up, its bass doubled.
    std::vector<int> chordOf(int chordType, int bass = 50) const
    {
        std::vector<int> notes = chordNotesOf(chordVoicing(chordType, 1), bass);
        for (int &note : notes)
            note += 12;
        notes.push_back(bass);
        return notes;
    }

    // The score panel's note "Non reconnu : …" (made when first shown): its text while it shows.
    std::optional<std::string> unrecognised() const
    {
        const auto *label = form->findChild<QLabel *>(QStringLiteral("NonReconnu"), Qt::FindDirectChildrenOnly);
        if (label == nullptr || !label->isVisible())
            return std::nullopt;
        return label->text().toStdString();
    }

    void openKeyboard()
    {
        ports = {"jack:clavier:out"};
        ASSERT_TRUE(keyboard->open("jack:clavier:out"));
    }

    std::vector<std::string> ports;
    std::vector<std::string> reports;
    std::vector<std::vector<int>> observed;
    HandPlayedPort *keys = nullptr;
    std::unique_ptr<MidiKeyboard> keyboard;
};

TEST_F(MidiKeyboardTest, AChordPlayedIsJudgedAsAPressOnItsCell)
{
    openKeyboard();
    ask();
    const int asked = state.AskedChord;
    const int wrong = asked == 1 ? 2 : 1;

    // A wrong chord: the failure jingle and a wrong press, as a press on its cell gives them.
    playChord(chordOf(wrong));
    EXPECT_EQ(state.WrongCount, 1);
    EXPECT_EQ(state.ClickedCell, wrong);
    EXPECT_TRUE(state.QuestionPending);
    const std::vector<std::string> afterWrongChord = takeSent();

    // The right chord: success jingle, inverse video, a right answer, the question ends.
    playChord(chordOf(asked, 47));
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_FALSE(state.QuestionPending);
    EXPECT_TRUE(form->Shape1->isVisible());
    EXPECT_EQ(form->Shape1->pos(), form->Image1->pos() + QPoint(highlightOffset(asked).left, highlightOffset(asked).top));
    const std::vector<std::string> afterRightChord = takeSent();
    EXPECT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed.back().front(), 47);

    // The same presses made on the grid sound the same, after the notes played on the keyboard.
    ask();
    pressCell(state.AskedChord == 1 ? 2 : 1);
    const std::vector<std::string> afterWrongPress = takeSent();
    pressCell(state.AskedChord);
    const std::vector<std::string> afterRightPress = takeSent();
    const auto jingle = [](const std::vector<std::string> &sent, std::size_t keyMessages) {
        return std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(keyMessages), sent.end());
    };
    EXPECT_EQ(jingle(afterWrongChord, 2 * chordOf(wrong).size()), afterWrongPress);
    EXPECT_EQ(jingle(afterRightChord, 2 * chordOf(asked).size()), afterRightPress);
    EXPECT_FALSE(unrecognised());
}

TEST_F(MidiKeyboardTest, SetsThatNameNoTypeOfTheGridAreCountedNowhere)
{
    openKeyboard();
    ask();
    ASSERT_EQ(state.ChordTypeCount, 8);
    const QString wrongBefore = form->Label5->text();
    const struct {
        std::vector<int> notes;
        std::string said; // empty: nothing said
    } cases[] = {
        {{60, 64, 68}, "Non reconnu : do mi sol♯"},              // augmented triad: no type
        {{55, 59, 62, 65}, "Non reconnu : sol si ré fa"},         // dominant seventh: its row is not shown
        {{60, 61}, "Non reconnu : do do♯"},
        {{60}, ""},                                              // a single note is no answer
        {{48, 60, 72}, ""},                                      // nor one pitch class in octaves
    };
    for (const auto &c : cases) {
        form->showScoreNote(QString());
        playChord(c.notes);
        const std::vector<std::string> sent = takeSent();
        EXPECT_EQ(sent.size(), 2 * c.notes.size()) << c.said << ": only the keys themselves sound";
        EXPECT_EQ(state.WrongCount + state.CorrectCount, 0) << c.said;
        EXPECT_TRUE(state.QuestionPending);
        EXPECT_EQ(unrecognised().value_or(""), c.said);
    }
    EXPECT_TRUE(observed.empty());
    EXPECT_EQ(form->Label5->text(), wrongBefore);
    ask();
    EXPECT_FALSE(unrecognised()) << "a new question clears the message";
}

TEST_F(MidiKeyboardTest, NotesSoundAtOnceButAreJudgedOnlyWhileAQuestionIsPending)
{
    openKeyboard();
    // No question: the keys sound on channel 1 with their velocity, and nothing is judged.
    keys->play(0x600093u + 60 * 256u);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{RecordingPort::describe(0x603C90u)}));
    keys->play(0x0083u + 60 * 256u);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"off 60"}));
    playChord({60, 64, 67});
    QCoreApplication::processEvents();
    EXPECT_EQ(state.WrongCount + state.CorrectCount, 0);
    EXPECT_FALSE(unrecognised());

    // Keys struck while the window is busy (the question's chord playing) sound at once and
    // are taken afterwards, once the question is pending.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const std::vector<int> right = chordOf(state.AskedChord);
    for (const int note : right)
        keys->play(0x600090u + static_cast<std::uint32_t>(note) * 256u);
    for (const int note : right)
        keys->play(0x0080u + static_cast<std::uint32_t>(note) * 256u);
    EXPECT_EQ(state.CorrectCount, 0) << "nothing judged before the window's thread takes the keys";
    QCoreApplication::processEvents();
    EXPECT_EQ(state.CorrectCount, 1);
}

TEST_F(MidiKeyboardTest, APortNotFoundIsSaidOnceAndTheTrainerGoesOn)
{
    EXPECT_FALSE(keyboard->open("jack:parti"));
    EXPECT_FALSE(keyboard->open("jack:parti"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "accords : le port d'entrée MIDI « jack:parti » est introuvable ; l'entraînement continue sans clavier.");
    EXPECT_FALSE(keyboard->isOpen());
    EXPECT_EQ(keyboard->inputName(), "jack:parti");
    ask();
    pressCell(state.AskedChord);
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_TRUE(keyboard->open(""));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MidiKeyboardTest, AHugeNameIsSaidCutShort)
{
    const std::string name(10 * 1024 * 1024, 'k'); // a settings file's midiInput of 10 MB
    EXPECT_FALSE(keyboard->open(name));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "accords : le port d'entrée MIDI « " + std::string(200, 'k')
                              + "… » est introuvable ; l'entraînement continue sans clavier.");
}

TEST_F(MidiKeyboardTest, TheMenuEntryListsTheInputsAndKeepsTheChoice)
{
    const QString settingsPath = temporaryFolder.filePath(QStringLiteral("Accords.conf"));
    SettingsFile settings(settingsPath);
    ports = {"alsa:Keystation 49:Keystation MIDI 1 24:0", "jack:clavier:out"};
    keyboard->addMenuEntry(settings);
    const QList<QAction *> entries = form->PopupMenu1->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back(), keyboard->menuEntry());
    EXPECT_EQ(entries.back()->text(), QString::fromUtf8("Clavier MIDI…"));

    QStringList listed;
    const auto chooseInDialog = [&listed](const QString &item) {
        QTimer::singleShot(0, [&listed, item] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            listed = dialog->comboBoxItems();
            dialog->setTextValue(item);
            dialog->accept();
        });
    };
    chooseInDialog(QStringLiteral("jack:clavier:out"));
    keyboard->menuEntry()->trigger();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Aucun"), QString::fromStdString(ports[0]),
                                   QString::fromStdString(ports[1])}));
    EXPECT_TRUE(keyboard->isOpen());
    EXPECT_EQ(settings.midiInput(), "jack:clavier:out");
    EXPECT_EQ(SettingsFile(settingsPath).midiInput(), "jack:clavier:out");

    chooseInDialog(QStringLiteral("Aucun"));
    keyboard->menuEntry()->trigger();
    EXPECT_FALSE(keyboard->isOpen());
    EXPECT_EQ(settings.midiInput(), "");
    EXPECT_TRUE(reports.empty());
}

// "Clavier MIDI…" shows the input in use as its choice, also one kept by name while it is
// unplugged (listed first, as no port lists it).
TEST_F(MidiKeyboardTest, TheMenuEntryPreselectsTheInputInUseEvenUnplugged)
{
    const QString settingsPath = temporaryFolder.filePath(QStringLiteral("Accords.conf"));
    SettingsFile settings(settingsPath);
    keyboard->addMenuEntry(settings);
    const std::vector<std::string> listedPorts = {"alsa:Keystation 49:Keystation MIDI 1 24:0", "jack:clavier:out",
                                                  "jack:piano:out"};
    const struct {
        std::string inUse;
        QStringList listed;
    } cases[] = {
        {"jack:clavier:out", {"Aucun", "alsa:Keystation 49:Keystation MIDI 1 24:0", "jack:clavier:out", "jack:piano:out"}},
        {"jack:piano:out", {"Aucun", "alsa:Keystation 49:Keystation MIDI 1 24:0", "jack:clavier:out", "jack:piano:out"}},
        {"alsa:Oxygen 25", {"Aucun", "alsa:Oxygen 25", "alsa:Keystation 49:Keystation MIDI 1 24:0", "jack:clavier:out",
                            "jack:piano:out"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inUse);
        ports = listedPorts;
        keyboard->open(c.inUse);
        QStringList listed;
        QString preselected;
        QTimer::singleShot(0, [&listed, &preselected] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            listed = dialog->comboBoxItems();
            preselected = dialog->textValue();
            dialog->reject();
        });
        keyboard->menuEntry()->trigger();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(preselected.toStdString(), c.inUse);
    }
}

// Keys held down on one keyboard are let go when another is chosen, and when the keyboard
// is unplugged or plugged back: they would otherwise join every chord played after.
TEST_F(MidiKeyboardTest, KeysHeldWhenTheKeyboardChangesOrGoesAreLetGo)
{
    ports = {"jack:clavier:out", "jack:piano:out"};
    const auto holdKey = [this] {
        keys->play(0x600091u + 61u * 256u);
        QCoreApplication::processEvents();
    };
    const auto judged = [this] { return state.CorrectCount + state.WrongCount; };
    ASSERT_TRUE(keyboard->open("jack:clavier:out"));
    ask();
    holdKey();
    ASSERT_TRUE(keyboard->open("jack:piano:out"));
    playChord(chordOf(state.AskedChord));
    EXPECT_EQ(state.CorrectCount, 1) << "switched keyboards";

    for (const bool unpluggedWhileHeld : {true, false}) {
        SCOPED_TRACE(unpluggedWhileHeld);
        ask();
        const int before = judged();
        if (unpluggedWhileHeld)
            holdKey();
        keys->setOpen(false);
        keyboard->followInput();
        if (!unpluggedWhileHeld)
            holdKey(); // a key down as the device comes back
        keys->setOpen(true);
        keyboard->followInput();
        playChord(chordOf(state.AskedChord));
        EXPECT_EQ(judged(), before + 1);
        EXPECT_FALSE(state.QuestionPending);
    }
}

// The last chord type of each family (V +4 of the dominant sevenths, the diminished
// seventh...) is an answer from the keyboard as the grid's last cell in play is.
TEST_F(MidiKeyboardTest, TheLastChordTypeOfEachFamilyIsAnAnswer)
{
    openKeyboard();
    const auto families = {&TForm1::Ascendants1Click, &TForm1::Descendants1Click, &TForm1::Ascendantsetdescendants1Click,
                           &TForm1::Simultans1Click, &TForm1::N2Click, &TForm1::N1Click};
    for (const auto chooseFamily : families) {
        (form.get()->*chooseFamily)();
        SCOPED_TRACE(state.ChordTypeCount);
        ask();
        const int last = state.ChordTypeCount;
        playChord(chordOf(last));
        EXPECT_EQ(state.ClickedCell, last);
        EXPECT_FALSE(unrecognised()) << unrecognised().value_or("");
        if (state.QuestionPending)
            pressCell(state.AskedChord);
    }
}

TEST_F(MidiKeyboardTest, AGreyedCellIsNoAnswerFromTheKeyboardEither)
{
    openKeyboard();
    ask();
    const int asked = state.AskedChord;
    const int other = asked == 1 ? 2 : 1;
    auto *shade = new ChordSetShade(form->Image1);
    shade->setChordSet({asked, other}, state.ChordTypeCount);
    form->setRefusedCells([shade](int cell) { return shade->greyed(cell); }); // as the full trainer does
    const int greyedType = asked <= 3 ? 4 : 3;
    ASSERT_TRUE(shade->greyed(greyedType));
    playChord(chordOf(greyedType));
    EXPECT_EQ(state.WrongCount + state.CorrectCount, 0);
    EXPECT_TRUE(unrecognised());
    EXPECT_EQ(unrecognised().value_or(""),
              KeyboardAnswers::unrecognisedText(chordOf(greyedType)).toStdString());
    EXPECT_TRUE(observed.empty());

    // A type of the set still answers.
    playChord(chordOf(other));
    EXPECT_EQ(state.WrongCount, 1);
    EXPECT_FALSE(unrecognised());
}

// The progression window beside the trainer's (its window as "Enchaînements…" makes it),
// sounding through the trainer's output; I IV V I in do majeur asked.
class ProgressionKeyboardTest : public MidiKeyboardTest {
protected:
    ProgressionKeyboardTest()
    {
        progressions = new ProgressionWindow(sound, clock, random, ',', nullptr, form.get());
        progressions->addProgressionObserver(keptRows);
        keyboard->answers().setProgressionWindow([this] { return progressions; });
    }

    ~ProgressionKeyboardTest() override { delete progressions; }

    void SetUp() override
    {
        openKeyboard();
        ask(); // the trainer's question waits too
        progressions->show();
        progressions->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(progressions));
        askProgression();
    }

    void askProgression()
    {
        Progression p;
        p.key = {0, Mode::Major};
        p.chords = progressionFormulas()[0].chords;
        p.voices = {{48, 55, 64, 72}, {53, 57, 65, 72}, {55, 59, 62, 67}, {48, 55, 64, 67}};
        p.cadence = p.voices;
        progressions->ask(p);
        port.clearMessages();
    }

    // The trainer's window saw nothing.
    void expectTrainerUntouched()
    {
        EXPECT_EQ(state.WrongCount + state.CorrectCount, 0);
        EXPECT_TRUE(state.QuestionPending);
        EXPECT_FALSE(unrecognised());
        EXPECT_TRUE(observed.empty());
    }

    QLabel *progressionUnrecognised() const
    {
        return progressions->findChild<QLabel *>(QStringLiteral("NonReconnu"));
    }

    // The jingles, in the order they were asked for.
    class JingleLog final : public ProgressionSound {
    public:
        void play(const std::vector<SoundStep> &) override {}
        void jingle(ProgressionJingle j) override { jingles.push_back(static_cast<int>(j)); }
        void stop() override {}
        std::vector<int> take() { return std::exchange(jingles, {}); }
        std::vector<int> jingles;
    };
    // Each progression's rows as the history keeps them.
    class Rows final : public ProgressionObserver {
    public:
        void progressionAsked(const ProgressionExercise &) override { kept.emplace_back(); }
        void chordDone(const ProgressionExercise &e, int slot) override { kept.back().push_back(progressionHistoryRow(e, slot)); }
        std::vector<std::vector<ProgressionChordRow>> kept;
    };

    JingleLog sound;
    Rows keptRows;
    std::vector<std::vector<ProgressionChordRow>> &kept = keptRows.kept;
    ProgressionWindow *progressions = nullptr;
};

TEST_F(ProgressionKeyboardTest, ChordsPlayedAreJudgedAsTheDegreeThenTheFigurePressed)
{
    ASSERT_EQ(progressions->exercise().progression().chords[0], (ChordInKey{1, 1}));
    // Played: IV 5 (wrong), I 5 (right), IV 6 (wrong), IV 5, V 5 and I 5 (right).
    const std::vector<std::vector<int>> played = {
        {53, 57, 60}, {36, 52, 55, 60, 64}, {45, 53, 60}, {41, 57, 60, 65}, {43, 62, 67, 71}, {48, 64, 67, 72}};
    const std::vector<std::pair<int, int>> pressed = {{4, 1}, {1, 1}, {4, 2}, {4, 1}, {5, 1}, {1, 1}};
    std::vector<std::vector<int>> soundsPlayed;
    for (const std::vector<int> &notes : played) {
        playChord(notes);
        std::vector<std::string> sent = takeSent();
        ASSERT_GE(sent.size(), 2 * notes.size());
        EXPECT_EQ(sent.front(), RecordingPort::describe(0x600090u + static_cast<std::uint32_t>(notes.front()) * 256u))
            << "the keys sound first, at once";
        soundsPlayed.push_back(sound.take());
    }
    const ProgressionScore byKeyboard = progressions->exercise().score();
    EXPECT_EQ(byKeyboard.wrongPresses, 2);
    EXPECT_EQ(byKeyboard.rightFirst, 2);
    EXPECT_FALSE(progressions->exercise().pending());
    EXPECT_EQ(progressions->wrongLabel->text(), QString::fromUtf8("Fausses : 2"));
    expectTrainerUntouched();

    // The same presses made with the degree buttons and the grid: the same jingles, score and
    // history.
    askProgression();
    std::vector<std::vector<int>> soundsPressed;
    for (const auto &[degree, figure] : pressed) {
        progressions->degreeButtons[static_cast<std::size_t>(degree - 1)]->click();
        const int x = GridLeft + ((figure - 1) % GridColumns) * CellWidth + CellWidth / 2;
        const int y = ((figure - 1) / GridColumns) * RowHeight + RowHeight / 2;
        QTest::mouseClick(progressions->grid, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        soundsPressed.push_back(sound.take());
    }
    EXPECT_EQ(soundsPlayed, soundsPressed);
    const ProgressionScore total = progressions->exercise().score();
    EXPECT_EQ(total.wrongPresses, 2 * byKeyboard.wrongPresses);
    EXPECT_EQ(total.rightFirst, 2 * byKeyboard.rightFirst);
    ASSERT_EQ(kept.size(), 2u);
    for (auto &rows : kept)
        for (ProgressionChordRow &row : rows)
            row.reflectionMs = 0; // the keys take their time to strike
    EXPECT_EQ(kept[0], kept[1]);
    EXPECT_EQ(kept[0][0].firstDegree, 4);
    EXPECT_EQ(kept[0][0].pressCount, 2);
}

TEST_F(ProgressionKeyboardTest, SetsThatAnswerNoDegreeAndFigureAreCountedNowhere)
{
    const struct {
        std::vector<int> notes;
        std::string said; // empty: nothing said
    } cases[] = {
        {{60, 64, 68}, "Non reconnu : do mi sol♯"},     // augmented triad: no type
        {{51, 55, 58}, "Non reconnu : ré♯ sol la♯"},    // a triad on mi♭: no degree of do majeur
        {{55, 59, 62, 65}, "Non reconnu : sol si ré fa"}, // V7: its row is not shown at level 1
        {{60}, ""},                                      // a single note is no answer
        {{48, 60, 72}, ""},                              // nor one pitch class in octaves
    };
    for (const auto &c : cases) {
        playChord(c.notes);
        EXPECT_EQ(takeSent().size(), 2 * c.notes.size()) << c.said << ": only the keys themselves sound";
        const ProgressionExercise &exercise = progressions->exercise();
        EXPECT_EQ(exercise.score().wrongPresses + exercise.score().chordsDone, 0) << c.said;
        EXPECT_EQ(exercise.chosenDegree(), 0) << c.said << ": no degree pressed either";
        EXPECT_EQ(exercise.chordSlots()[0].pressCount, 0) << c.said;
        QLabel *label = progressionUnrecognised();
        EXPECT_EQ(label != nullptr && label->isVisible(), !c.said.empty()) << c.said;
        if (label && !c.said.empty()) {
            EXPECT_EQ(label->text().toStdString(), c.said);
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      progressions->markLabel->palette().color(QPalette::WindowText));
            EXPECT_EQ(label->font(), progressions->markLabel->font());
            label->hide();
        }
    }
    expectTrainerUntouched();

    playChord({60, 64, 68});
    ASSERT_TRUE(progressionUnrecognised()->isVisible());
    progressions->giveUp();
    QTest::mouseClick(progressions->questionButton, Qt::LeftButton);
    EXPECT_FALSE(progressionUnrecognised()->isVisible()) << "a new progression clears the message";
}

TEST_F(ProgressionKeyboardTest, TheTrainersWindowTakesTheChordsWhenItIsTheActiveOne)
{
    // (The offscreen platform leaves a window's transient child active when the window asks.)
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(form->isActiveWindow());
    ASSERT_FALSE(progressions->isActiveWindow());
    playChord(chordOf(state.AskedChord));
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_EQ(progressions->exercise().score().wrongPresses + progressions->exercise().score().chordsDone, 0);
    EXPECT_EQ(progressions->exercise().chosenDegree(), 0);

    QApplication::setActiveWindow(progressions);
    ASSERT_TRUE(progressions->isActiveWindow());
    playChord({48, 52, 55});
    EXPECT_EQ(progressions->exercise().score().rightFirst, 1);
    EXPECT_EQ(state.CorrectCount, 1);
}

} // namespace

// A chord played while no progression waits for an answer (none asked yet) is nothing:
// no "Non reconnu", whatever it is.
TEST_F(ProgressionKeyboardTest, NothingIsSaidOfAChordWhenNoProgressionWaits)
{
    keyboard.reset();
    keys = nullptr;
    ProgressionWindow idle(sound, clock, random, ',', nullptr, form.get());
    idle.show();
    MidiKeyboard alone(idle, port, clock, handPlayed());
    ASSERT_TRUE(alone.open("jack:clavier:out"));
    ASSERT_FALSE(idle.exercise().pending());
    for (const std::vector<int> &notes : {std::vector<int>{60, 64, 68}, std::vector<int>{48, 52, 55}}) {
        playChord(notes);
        const auto *label = idle.findChild<QLabel *>(QStringLiteral("NonReconnu"));
        EXPECT_TRUE(label == nullptr || label->isHidden());
        EXPECT_EQ(idle.exercise().score().wrongPresses + idle.exercise().score().rightFirst, 0);
    }
}

TEST_F(ProgressionKeyboardTest, TheProgressionWindowAloneTakesEveryChord)
{
    keyboard.reset(); // --progressions: no trainer's window
    keys = nullptr;
    MidiKeyboard alone(*progressions, port, clock, handPlayed());
    ASSERT_TRUE(alone.open("jack:clavier:out"));
    QApplication::setActiveWindow(form.get()); // active or not, it is the only one
    ASSERT_FALSE(progressions->isActiveWindow());

    playChord({53, 57, 60}); // IV 5: wrong
    playChord({48, 52, 55}); // I 5: right
    EXPECT_EQ(progressions->exercise().score().wrongPresses, 1);
    EXPECT_EQ(progressions->exercise().activeSlot(), 1);
    const std::vector<std::string> sent = takeSent();
    EXPECT_EQ(sent.front(), RecordingPort::describe(0x600090u + 53 * 256u)) << "the keys sound on the output";

    playChord({60, 64, 68});
    ASSERT_NE(progressionUnrecognised(), nullptr);
    EXPECT_TRUE(progressionUnrecognised()->isVisible());
    EXPECT_EQ(progressions->exercise().score().wrongPresses, 1);
}

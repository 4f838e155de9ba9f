// SPDX-License-Identifier: GPL-3.0-or-later
// Answers played on a MIDI keyboard, on the real window with a recording output: chords judged
// as presses on their cells, sets that name nothing counted nowhere, the notes heard at once,
// the input chosen from the menu and kept.

#include "FormFixture.h"

#include "midi/InputPort.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "ui/full/SettingsFile.h"
#include "ui/keyboard/KeyboardAnswers.h"
#include "ui/keyboard/MidiKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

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

private:
    std::string m_name;
    bool m_open;
    InputReceiver m_receiver;
};

class MidiKeyboardTest : public FormFixture {
protected:
    MidiKeyboardTest()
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
        keyboard = std::make_unique<MidiKeyboard>(*form, state, port, clock, system);
        keyboard->answers().setNotesObserver([this](const std::vector<int> &notes) { observed.push_back(notes); });
        port.openDefault();
    }

    ~MidiKeyboardTest() override { keyboard.reset(); }

    void ask()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        port.clearMessages();
    }

    // Strikes the notes 10 ms apart on channel 2, then lets them all up; the window's thread
    // then takes the keys.
    void playChord(const std::vector<int> &notes)
    {
        ASSERT_TRUE(keyboard->isOpen());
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

    QLabel *unrecognised() const { return keyboard->answers().unrecognisedLabel(); }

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
    EXPECT_FALSE(unrecognised()->isVisible());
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
        unrecognised()->hide();
        playChord(c.notes);
        const std::vector<std::string> sent = takeSent();
        EXPECT_EQ(sent.size(), 2 * c.notes.size()) << c.said << ": only the keys themselves sound";
        EXPECT_EQ(state.WrongCount + state.CorrectCount, 0) << c.said;
        EXPECT_TRUE(state.QuestionPending);
        EXPECT_EQ(unrecognised()->isVisible(), !c.said.empty()) << c.said;
        if (!c.said.empty()) {
            EXPECT_EQ(unrecognised()->text().toStdString(), c.said);
        }
    }
    EXPECT_TRUE(observed.empty());
    EXPECT_EQ(form->Label5->text(), wrongBefore);
    ask();
    EXPECT_FALSE(unrecognised()->isVisible()) << "a new question clears the message";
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
    EXPECT_FALSE(unrecognised()->isVisible());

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

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The full trainer: every menu entry, the grid at every row count, block chords of the widest
// voicings, the instrument dialog and the settings kept between runs.
#include "FormFixture.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "ui/full/ChordSetDialog.h"
#include "ui/full/ChordSetShade.h"
#include "ui/full/FullMode.h"
#include "ui/full/InstrumentDialog.h"
#include "ui/full/SettingsFile.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <set>

#include <unistd.h>

using namespace accords;
using namespace accords::fakes;

namespace {

class FullTrainer : public FormFixture {
protected:
    FullTrainer() : settingsPath(temporaryFolder.filePath(QStringLiteral("config/Vellarinde/Accords.conf"))) {}

    // The full trainer over the window as main() makes it, reading settingsPath.
    void startFull()
    {
        settingsFile = std::make_unique<SettingsFile>(settingsPath,
                                                      [this](const std::string &text) { reports.push_back(text); });
        full = std::make_unique<FullMode>(*form, state, port, *settingsFile, random);
    }

    // A later run: a new window over the same settings file.
    void restart()
    {
        full.reset();
        form.reset();
        state = TrainerState{};
        port.clearMessages();
        form = std::make_unique<TForm1>(state, clock, random, resultsLog, RegionalSettings::french());
        form->show();
        startFull();
    }

    void writeSettingsFile(const QByteArray &bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(settingsPath.toStdString()).parent_path());
        std::ofstream(settingsPath.toStdString(), std::ios::binary).write(bytes.constData(), bytes.size());
    }

    QByteArray settingsFileBytes() const
    {
        QFile file(settingsPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void askAndAnswer()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        pressCell(state.AskedChord);
    }

    QImage grab() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QString settingsPath;
    std::vector<std::string> reports;
    std::unique_ptr<SettingsFile> settingsFile;
    std::unique_ptr<FullMode> full;
};

QList<bool> enabledStates(const TForm1 &form)
{
    QList<bool> states;
    for (const QAction *action : form.PopupMenu1->actions())
        states.push_back(action->isEnabled());
    return states;
}

TEST_F(FullTrainer, EnablesEveryEntryOnlyWithFullAndReadsNoFileWithout)
{
    const QList<bool> specified = {true, false, false, false, false, false, true, true,
                                   false, false, true, false, true, true, true, false};
    EXPECT_EQ(enabledStates(*form), specified);
    EXPECT_FALSE(QFile::exists(settingsPath));

    startFull();
    EXPECT_EQ(enabledStates(*form), QList<bool>(16, true));
    // A first run starts from the defaults and writes nothing until a setting changes.
    EXPECT_EQ(state.Category, 1);
    EXPECT_EQ(state.ChordTypeCount, 8);
    EXPECT_EQ(state.PositionMode, 1);
    EXPECT_TRUE(state.Arpeggiated);
    EXPECT_FALSE(QFile::exists(settingsPath));
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

// Each entry, chosen from the menu, does what its table says, and each record names the
// settings in force before the choice.
TEST_F(FullTrainer, EveryEntrySetsItsSettingAndTheRecordsNameThem)
{
    startFull();
    struct Choice {
        QAction *TForm1::*entry;
        int category, chordTypeCount, positionMode;
        bool arpeggiated;
    };
    const Choice choices[] = {
        {&TForm1::Descendants1, 2, 12, 1, true}, {&TForm1::moyennes, 2, 12, 2, true},
        {&TForm1::plaques, 2, 12, 2, false},     {&TForm1::Ascendantsetdescendants1, 3, 24, 2, false},
        {&TForm1::Larges, 3, 24, 3, false},      {&TForm1::Simultans1, 4, 28, 3, false},
        {&TForm1::N2, 5, 36, 3, false},          {&TForm1::N1, 6, 40, 3, false},
        {&TForm1::arpeg, 6, 40, 3, true},        {&TForm1::reduites, 6, 40, 1, true},
    };
    for (const Choice &c : choices) {
        askAndAnswer();
        (form.get()->*c.entry)->trigger();
        EXPECT_EQ(state.Category, c.category);
        EXPECT_EQ(state.ChordTypeCount, c.chordTypeCount);
        EXPECT_EQ(state.PositionMode, c.positionMode);
        EXPECT_EQ(state.Arpeggiated, c.arpeggiated);
        EXPECT_EQ(state.QuestionCount, 0);
        const GridBlock block = visibleGridBlock(c.chordTypeCount);
        EXPECT_EQ(form->Image1->geometry(), QRect(29, block.top, 587, block.height));
    }
    const std::string bytes = resultsFileBytes();
    for (const char *named : {", Accords parfaits, Positions r\xE9" "duites, Accords arp\xE9g\xE9s, Questions: 1,",
                              ", + 7mes de dominante, Positions r\xE9" "duites, Accords arp\xE9g\xE9s,",
                              ", + 7mes de dominante, Positions moyennes, Accords plaqu\xE9s,",
                              ", + 7mes d'esp\xE8" "ces, Positions larges, Accords plaqu\xE9s,",
                              ", + 5te Dim et 7me Dim, Positions larges, Accords plaqu\xE9s,",
                              ", + 9mes de dominante, Positions larges, Accords plaqu\xE9s,",
                              ", + retards et divers, Positions larges, Accords plaqu\xE9s,",
                              ", + retards et divers, Positions larges, Accords arp\xE9g\xE9s,"})
        EXPECT_NE(bytes.find(named), std::string::npos) << named;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 11); // the header and ten records
}

// From 2 to 10 rows the window shows exactly the picture's rows in play above y = 390, the
// presses at the edges of the first and last rows give their cells, and the highlight
// inverts exactly its cell in both rows.
TEST_F(FullTrainer, GridAtEveryRowCount)
{
    startFull();
    const QImage picture = drawAnswerGridPicture().convertToFormat(QImage::Format_RGB32);
    for (int rows = 2; rows <= GridRows; ++rows) {
        state.ChordTypeCount = 4 * rows; // rows 4, 5 and 8 belong to no category but must work too
        form->Barmezro1Click(); // a new series for the rows in play
        const int top = 390 - (35 * rows + 3);
        ASSERT_EQ(form->Image1->geometry(), QRect(29, top, 587, 35 * rows + 3)) << rows;

        const QImage window = grab();
        int differing = 0;
        for (int y = 0; y < 35 * rows + 3; ++y)
            for (int x = 0; x < 587; ++x)
                differing += window.pixel(29 + x, top + y) != picture.pixel(x, y);
        EXPECT_EQ(differing, 0) << rows << " rows";
        // The rule under the last row in play and the white row under it end the block.
        EXPECT_EQ(window.pixel(29 + 100, top + 35 * rows + 1) & 0xFFFFFFu, 0x000000u) << rows;
        EXPECT_EQ(window.pixel(29 + 100, top + 35 * rows + 2) & 0xFFFFFFu, 0xFFFFFFu) << rows;
        EXPECT_NE(window.pixel(29 + 100, 390) & 0xFFFFFFu, 0xFFFFFFu) << rows; // the window below

        const int last = 4 * rows;
        const struct {
            int x, y, cell;
        } presses[] = {
            {308, 0, 1},                   {376, 34, 1},         {377, 0, 2},        {586, 34, 4},
            {308, 35, 5},                  {308, 35 * rows - 35, last - 3},          {586, 35 * rows - 1, last},
            {586, 35 * rows, last + 4},    {308, 35 * rows + 2, last + 1},
        };
        for (const auto &p : presses) {
            QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
            EXPECT_EQ(state.ClickedCell, p.cell) << rows << " rows at " << p.x << "," << p.y;
        }

        for (const int chordType : {1, last}) {
            const QImage before = grab();
            form->showAnswer(chordType);
            const QImage after = grab();
            const CellOffset offset = highlightOffset(chordType);
            const QRect inside(29 + offset.left + 1, top + offset.top + 1, 70, 35);
            EXPECT_EQ(form->Shape1->geometry(), inside.adjusted(-1, -1, 1, 1));
            int wrong = 0;
            for (int y = 0; y < before.height(); ++y)
                for (int x = 0; x < before.width(); ++x)
                    wrong += after.pixel(x, y) != (inside.contains(x, y) ? before.pixel(x, y) ^ 0xFFFFFFu
                                                                         : before.pixel(x, y));
            EXPECT_EQ(wrong, 0) << rows << " rows, chord type " << chordType;
            form->Shape1->hide();
        }
    }
}

// Category 6 as the user meets it: pixel rows at the edges of the first and the last row,
// and presses there judged against the question.
TEST_F(FullTrainer, CategorySixFirstAndLastRowBoundaries)
{
    startFull();
    form->N1->trigger();
    ASSERT_EQ(form->Image1->geometry(), QRect(29, 37, 587, 353));
    const QImage window = grab();
    const auto at = [&window](int x, int y) { return window.pixel(29 + x, 37 + y) & 0xFFFFFFu; };
    for (const int x : {0, 200, 306, 308, 376, 378, 585}) {
        EXPECT_EQ(at(x, 1), 0x000000u) << x;   // top rule
        EXPECT_EQ(at(x, 36), 0x000000u) << x;  // rule under row 1
        EXPECT_EQ(at(x, 316), 0x000000u) << x; // rule over row 10
        EXPECT_EQ(at(x, 351), 0x000000u) << x; // closing rule
    }
    for (const int x : {100, 340, 560}) {
        EXPECT_EQ(at(x, 0), 0xFFFFFFu) << x;
        EXPECT_EQ(at(x, 2), 0xFFFFFFu) << x;   // first interior row of row 1 is blank
        EXPECT_EQ(at(x, 317), 0xFFFFFFu) << x; // and of row 10
        EXPECT_EQ(at(x, 352), 0xFFFFFFu) << x; // the white row under the block
    }

    // Row 10's first cell (37) takes y = 315 .. 349; y = 314 is row 9 and y = 350 no cell.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    state.AskedChord = 37;
    port.clearMessages();
    for (const int y : {314, 350})
        QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(308, y));
    EXPECT_EQ(state.WrongCount, 2);
    EXPECT_TRUE(state.QuestionPending);
    QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(308, 315));
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_FALSE(state.QuestionPending);
    EXPECT_EQ(form->Shape1->geometry(), QRect(29 + 307, 37 + 315, 72, 37));
}

// Larges with block chords in category 6: each question is one of its type's five voicings,
// all notes struck at one instant and released together 1000 ms later; the five-note chords
// (the widest types' voicings) included.
TEST_F(FullTrainer, WideBlockChordsStrikeEveryNoteAtOnce)
{
    startFull();
    form->N1->trigger();
    form->Larges->trigger();
    form->plaques->trigger();
    std::set<int> voicingsHeard;
    int fiveNoteChords = 0;
    for (int question = 0; question < 80; ++question) {
        port.clearMessages();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        const std::string notes = state.ChordNotes;
        const int bass = std::stoi(notes.substr(0, 2));
        int voicingNumber = 0;
        for (int v = 5; v >= 1; --v) {
            std::string built;
            for (const int note : chordNotesOf(chordVoicing(state.AskedChord, v), bass))
                built += std::to_string(note);
            if (built == notes)
                voicingNumber = v;
        }
        ASSERT_NE(voicingNumber, 0) << "chord type " << state.AskedChord << ": " << notes;
        voicingsHeard.insert(voicingNumber);

        const auto &sent = port.messages();
        const std::size_t count = notes.size() / 2;
        ASSERT_EQ(sent.size(), 2 * count);
        for (std::size_t i = 0; i < count; ++i) {
            const int note = std::stoi(notes.substr(2 * i, 2));
            EXPECT_EQ(sent[i].message, ShortMessage::noteOn(static_cast<std::uint8_t>(note)));
            EXPECT_EQ(sent[i].milliseconds, sent[0].milliseconds);
            EXPECT_EQ(sent[count + i].message, ShortMessage::noteOff(static_cast<std::uint8_t>(note)));
            EXPECT_EQ(sent[count + i].milliseconds, sent[0].milliseconds + 1000);
        }
        fiveNoteChords += count == 5;
        pressCell(state.AskedChord);
    }
    EXPECT_EQ(voicingsHeard, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GE(fiveNoteChords, 8); // types 31, 35, 39 and 40, twice each in 80 questions
}

TEST_F(FullTrainer, InstrumentDialogListensChoosesAndSendsTheProgramChange)
{
    startFull();
    askAndAnswer();
    const int questions = state.QuestionCount;
    port.clearMessages();

    QTimer::singleShot(0, [this] {
        auto *dialog = qobject_cast<InstrumentDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Choix du timbre");
        // The recording port cannot tell its instruments: the 128 General MIDI names alone.
        ASSERT_EQ(dialog->list()->count(), 128);
        EXPECT_EQ(dialog->list()->item(40)->text(), QString::fromUtf8("41 – Violon"));
        EXPECT_EQ(dialog->list()->currentRow(), 0);
        dialog->list()->setCurrentRow(40);
        QTest::mouseClick(dialog->listenButton(), Qt::LeftButton);
        EXPECT_EQ(takeSent(), (std::vector<std::string>{"program 41", "on 60", "on 64", "on 67", "off 60", "off 64",
                                                        "off 67"}));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    form->Choixdutimbre->trigger();
    EXPECT_EQ(takeSent(), std::vector<std::string>{"program 41"});
    EXPECT_EQ(full->program(), 41);
    // No record, no new series.
    EXPECT_FALSE(resultsFileExists());
    EXPECT_EQ(state.QuestionCount, questions);
    EXPECT_TRUE(settingsFileBytes().contains("program=41"));

    // Listening to another one and cancelling brings channel 1 back to the one kept.
    QTimer::singleShot(0, [this] {
        auto *dialog = qobject_cast<InstrumentDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->list()->currentRow(), 40);
        dialog->list()->setCurrentRow(9);
        QTest::mouseClick(dialog->listenButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    form->Choixdutimbre->trigger();
    const std::vector<std::string> sent = takeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "program 10");
    EXPECT_EQ(sent.back(), "program 41");
    EXPECT_EQ(full->program(), 41);
}

TEST(InstrumentDialogAlone, ListsTheOutputsNamesWithTheCurrentOneSelected)
{
    int listenedTo = 0;
    InstrumentDialog dialog({{1, "Piano 1"}, {20, "Orgue d'église"}, {25, "Nylon Guitar"}, {41, "Violin"}}, 25,
                            [&listenedTo](int program) { listenedTo = program; });
    ASSERT_EQ(dialog.list()->count(), 4);
    // The French name first, the soundfont's own after it when it says something else.
    EXPECT_EQ(dialog.list()->item(0)->text(), QString::fromUtf8("1 – Piano acoustique [Piano 1]"));
    EXPECT_EQ(dialog.list()->item(1)->text(), QString::fromUtf8("20 – Orgue d'église"));
    EXPECT_EQ(dialog.list()->item(3)->text(), QString::fromUtf8("41 – Violon [Violin]"));
    EXPECT_EQ(dialog.list()->currentRow(), 2);
    EXPECT_EQ(dialog.selectedProgram(), 25);
    EXPECT_EQ(dialog.listenButton()->text(), QString::fromUtf8("Écouter"));
    EXPECT_FALSE(dialog.listened());
    dialog.list()->setCurrentRow(3);
    dialog.listenButton()->click();
    EXPECT_EQ(listenedTo, 41);
    EXPECT_TRUE(dialog.listened());
    EXPECT_EQ(dialog.selectedProgram(), 41);
}

TEST_F(FullTrainer, SettingsComeBackAtTheNextRun)
{
    startFull();
    form->N2->trigger();
    form->moyennes->trigger();
    form->plaques->trigger();
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<InstrumentDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->list()->setCurrentRow(19);
        dialog->accept();
    });
    form->Choixdutimbre->trigger();
    const QByteArray saved = settingsFileBytes();
    for (const char *line : {"category=5", "positionMode=2", "arpeggiated=false", "program=20"})
        EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.toStdString();

    restart();
    EXPECT_EQ(state.Category, 5);
    EXPECT_EQ(state.ChordTypeCount, 36);
    EXPECT_EQ(state.PositionMode, 2);
    EXPECT_FALSE(state.Arpeggiated);
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8(" Positions moyennes "));
    EXPECT_EQ(form->Label9->text(), QString::fromUtf8(" Accords plaqués "));
    EXPECT_EQ(form->Image1->geometry(), QRect(29, 72, 587, 318));
    EXPECT_EQ(full->program(), 20);
    EXPECT_EQ(takeSent(), std::vector<std::string>{"program 20"}); // before the first note
    EXPECT_EQ(state.QuestionCount, 0);
    EXPECT_FALSE(resultsFileExists());
    EXPECT_EQ(settingsFileBytes(), saved); // restoring writes nothing
    EXPECT_TRUE(reports.empty());
}

struct DamagedFile {
    const char *what;
    QByteArray bytes;
    struct {
        int category, positionMode;
        bool arpeggiated;
        int program;
    } expected;
};

void PrintTo(const DamagedFile &c, std::ostream *out) { *out << c.what; }

// The bytes of a literal, NUL bytes included, without the terminating one.
template <std::size_t N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

class DamagedSettingsFile : public FullTrainer, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSettingsFile, EachBadValueFallsBackAndTheTrainerGoesOn)
{
    const DamagedFile &c = GetParam();
    writeSettingsFile(c.bytes);
    startFull();
    EXPECT_EQ(state.Category, c.expected.category) << c.what;
    EXPECT_EQ(state.PositionMode, c.expected.positionMode) << c.what;
    EXPECT_EQ(state.Arpeggiated, c.expected.arpeggiated) << c.what;
    EXPECT_EQ(full->program(), c.expected.program) << c.what;
    const int chordTypeCounts[] = {8, 12, 24, 28, 36, 40};
    EXPECT_EQ(state.ChordTypeCount, chordTypeCounts[c.expected.category - 1]);

    // The trainer goes on, and the next change is kept in a file that reads back.
    askAndAnswer();
    form->N1->trigger();
    EXPECT_TRUE(reports.empty()) << reports.front();
    restart();
    EXPECT_EQ(state.Category, 6) << c.what;
    EXPECT_EQ(state.PositionMode, c.expected.positionMode) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsFile,
    ::testing::Values(
        DamagedFile{"empty", "", {1, 1, true, 1}},
        DamagedFile{"unknown keys and sections",
                    "[General]\nvolume=3\nCategory=6\n[Other]\ncategory=4\npositionMode=3\n", {1, 1, true, 1}},
        DamagedFile{"wrong types",
                    "[General]\ncategory=six\npositionMode=2.5\narpeggiated=maybe\nprogram=true\n", {1, 1, true, 1}},
        // INI quotes are the format's own: a quoted number is that number.
        DamagedFile{"quoted", "[General]\ncategory=\"3\"\nprogram=\" 41\"\n", {3, 1, true, 1}},
        DamagedFile{"lists and typed values",
                    "[General]\ncategory=5, 6\npositionMode=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3)\nprogram=@Invalid()\n",
                    {1, 1, true, 1}},
        DamagedFile{"out of range", "[General]\ncategory=0\npositionMode=4\nprogram=129\narpeggiated=2\n",
                    {1, 1, true, 1}},
        DamagedFile{"one bad value among good ones",
                    "[General]\ncategory=4\npositionMode=9\narpeggiated=false\nprogram=57\n", {4, 1, false, 57}},
        DamagedFile{"no section header", "category=3\npositionMode=3\n", {3, 3, true, 1}},
        DamagedFile{"binary garbage", bytesOf("\x7f" "ELF\x02\x01\x01\0\0\0[\xff\xfe=\x01\n\0\0=\n\x80\x81"),
                    {1, 1, true, 1}},
        DamagedFile{"garbage around good lines",
                    bytesOf("\xff\xfe\0garbage\n[General]\ncategory=2\n\0\0\0\n=\nprogram=12\n[[[\ncategory=5\n"),
                    {2, 1, true, 12}}));

// A path that cannot be read or written: the defaults, and one report however many saves fail.
TEST_F(FullTrainer, UnwritableFileIsReportedOnceAndTheTrainerGoesOn)
{
    for (const char *blocker : {"directory in the file's place", "file in the folder's place"}) {
        full.reset();
        reports.clear();
        const std::filesystem::path file = settingsPath.toStdString();
        std::filesystem::remove_all(file.parent_path().parent_path());
        if (std::string(blocker).starts_with("directory")) {
            std::filesystem::create_directories(file);
        } else {
            std::filesystem::create_directories(file.parent_path().parent_path());
            std::ofstream(file.parent_path().string()) << "category=6\n";
        }
        startFull();
        EXPECT_EQ(state.Category, 1) << blocker;
        form->N1->trigger();
        form->Larges->trigger();
        form->Ascendants1->trigger();
        EXPECT_EQ(state.PositionMode, 3) << blocker;
        EXPECT_EQ(state.Category, 1) << blocker;
        ASSERT_EQ(reports.size(), 1u) << blocker;
        EXPECT_EQ(reports[0], "accords : les réglages ne peuvent pas être enregistrés dans " + file.string());
    }
}

// The home folder as userHomeFolder() finds it; a home whose name is no UTF-8 gets the file
// in that very folder, not in a look-alike with replacement characters.
TEST(SettingsFileAlone, LivesInTheUsersConfigurationFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir folder;
    const std::string base = folder.path().toStdString();
    qputenv("HOME", QByteArray::fromStdString(base));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFile::defaultPath(), folder.path() + "/.config/Vellarinde/Accords.conf");
    qputenv("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(SettingsFile::defaultPath(), "/srv/config/Vellarinde/Accords.conf");

    qunsetenv("XDG_CONFIG_HOME");
    const std::string latin1Home = base + "/\xe9l\xe8ve"; // "élève" in Latin-1
    std::filesystem::create_directories(latin1Home);
    qputenv("HOME", QByteArray::fromStdString(latin1Home));
    {
        SettingsFile file(SettingsFile::defaultPath());
        FullSettings settings;
        settings.series.category = Category::DiminishedSevenths;
        settings.family = 4;
        ASSERT_TRUE(file.save(settings));
    }
    EXPECT_TRUE(std::filesystem::exists(latin1Home + "/.config/Vellarinde/Accords.conf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base), std::filesystem::directory_iterator()), 1)
        << "the Latin-1 home alone, no look-alike beside it";

    qputenv("HOME", home);
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
}

// Two full trainers on one file: each save writes what changed in that trainer, so A's
// category and B's width, chosen at the same time, both stay.
TEST(SettingsFileAlone, TwoWritersKeepEachOthersChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Accords.conf"));
    SettingsFile a(path), b(path);
    FullSettings inA = a.load();
    FullSettings inB = b.load();
    inA.series.category = Category::SpeciesSevenths;
    inB.series.width = VoicingWidth::Medium;
    ASSERT_TRUE(a.save(inA));
    ASSERT_TRUE(b.save(inB));
    inA.series.style = PlayingStyle::Block;
    ASSERT_TRUE(a.save(inA));

    const FullSettings merged = SettingsFile(path).load();
    EXPECT_EQ(merged.series.category, Category::SpeciesSevenths);
    EXPECT_EQ(merged.series.width, VoicingWidth::Medium);
    EXPECT_EQ(merged.series.style, PlayingStyle::Block);
}

// Permissions bind only users other than root.
TEST_F(FullTrainer, ReadOnlyAndUnreadableFiles)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and writes files whatever their permissions";
    writeSettingsFile("[General]\ncategory=6\n");
    QFile::setPermissions(settingsPath, QFile::ReadOwner);
    startFull();
    EXPECT_EQ(state.Category, 6);
    form->Larges->trigger();
    form->moyennes->trigger();
    EXPECT_EQ(reports.size(), 1u);

    full.reset();
    reports.clear();
    QFile::setPermissions(settingsPath, QFileDevice::Permissions());
    startFull();
    EXPECT_EQ(state.Category, 1);
    QFile::setPermissions(settingsPath, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(FullTrainer, EveryRoundDrawsANewOrderThatDoesNotOpenOnTheLastTypeAsked)
{
    startFull();
    std::vector<std::vector<int>> rounds;
    for (int round = 0; round < 40; ++round) {
        std::vector<int> asked;
        for (int question = 0; question < 8; ++question) {
            askAndAnswer();
            asked.push_back(state.AskedChord);
        }
        std::vector<int> sorted = asked;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "round " << round;
        if (!rounds.empty()) {
            ASSERT_NE(asked.front(), rounds.back().back()) << "round " << round;
        }
        rounds.push_back(asked);
    }
    const std::set<std::vector<int>> orders(rounds.begin(), rounds.end());
    EXPECT_GT(orders.size(), 30u);
}

TEST_F(FullTrainer, APersonalChordSetAsksOnlyItsTypesOnAGridGreyedElsewhere)
{
    startFull();
    full->addChordSetEntry();
    QAction *entry = form->PopupMenu1->actions().back();
    EXPECT_EQ(entry->text(), QStringLiteral("Choix des accords…"));
    askAndAnswer(); // a series of "Accords parfaits" under way

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<ChordSetDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->chosen(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})); // the family's types
        dialog->rowButton(1)->click();
        dialog->rowButton(2)->click();
        dialog->cell(2)->click();
        dialog->cell(7)->click();
        dialog->okButton()->click();
    });
    entry->trigger();
    // The series before it is written, as at any menu choice.
    EXPECT_NE(resultsFileBytes().find(", Accords parfaits"), std::string::npos);
    EXPECT_EQ(state.Category, PersonalCategory);
    EXPECT_EQ(state.ChordTypeCount, 8); // the grid's rows down to the one of 7
    EXPECT_EQ(full->chordSet(), (std::vector<int>{2, 7}));
    EXPECT_NE(settingsFileBytes().indexOf("chordSet=\"2,7\""), -1) << settingsFileBytes().toStdString();

    // The cells not chosen are greyed; a press on one of them answers nothing.
    const QImage picture = grab();
    const QPoint image = form->Image1->pos();
    EXPECT_EQ(picture.pixelColor(image + cellCentre(1) + QPoint(-30, -12)), ChordSetShade::Grey);
    EXPECT_EQ(picture.pixelColor(image + cellCentre(8) + QPoint(-30, -12)), ChordSetShade::Grey);
    EXPECT_EQ(picture.pixelColor(image + cellCentre(2) + QPoint(-30, -12)), QColor(Qt::white));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const int greyed = state.AskedChord == 2 ? 1 : 3;
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, cellCentre(greyed));
    EXPECT_EQ(state.WrongCount, 0);
    EXPECT_TRUE(state.QuestionPending);
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, cellCentre(state.AskedChord == 2 ? 7 : 2));
    EXPECT_EQ(state.WrongCount, 1);
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, cellCentre(state.AskedChord));
    EXPECT_FALSE(state.QuestionPending);

    // Only the two types, never the same twice in a row, round after round.
    int previous = state.AskedChord;
    for (int question = 0; question < 20; ++question) {
        askAndAnswer();
        EXPECT_TRUE(state.AskedChord == 2 || state.AskedChord == 7) << state.AskedChord;
        EXPECT_NE(state.AskedChord, previous);
        previous = state.AskedChord;
    }

    // Kept for the next run.
    restart();
    EXPECT_EQ(state.Category, PersonalCategory);
    EXPECT_EQ(full->chordSet(), (std::vector<int>{2, 7}));
    EXPECT_TRUE(full->shade()->greyed(1));

    // A family from the menu leaves the set; the personal series is written as such.
    askAndAnswer();
    form->Descendants1->trigger();
    EXPECT_NE(resultsFileBytes().find(", Choix personnel"), std::string::npos) << resultsFileBytes();
    EXPECT_EQ(state.Category, 2);
    EXPECT_TRUE(full->chordSet().empty());
    EXPECT_FALSE(full->shade()->isVisible());
    EXPECT_NE(settingsFileBytes().indexOf("chordSet=\n"), -1) << settingsFileBytes().toStdString();
}

TEST_F(FullTrainer, AChordSetWrittenByHandIsReadOrLeftForTheFamily)
{
    writeSettingsFile("[General]\ncategory=3\nchordSet=2,7\n");
    startFull();
    EXPECT_EQ(state.Category, PersonalCategory);
    EXPECT_EQ(full->chordSet(), (std::vector<int>{2, 7}));
    writeSettingsFile("[General]\ncategory=3\nchordSet=7\n");
    restart();
    EXPECT_EQ(state.Category, 3);
    EXPECT_TRUE(full->chordSet().empty());
}

TEST_F(FullTrainer, AGreyedCellDoesNotAnswerFromTheKeyboardEither)
{
    writeSettingsFile("[General]\nchordSet=2,7\n");
    // The learning aids' keyboard, as they set it up before the chord set's entry.
    AnswerGridKeyboard keyboard(form->Image1, *form, [this] { return state.ChordTypeCount; });
    startFull();
    full->addChordSetEntry();
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    keyboard.setFramedCell(5);
    QTest::keyClick(form->Image1, Qt::Key_Return);
    QTest::keyClick(form->Image1, Qt::Key_Space);
    EXPECT_EQ(state.WrongCount, 0);
    EXPECT_TRUE(state.QuestionPending);
    keyboard.setFramedCell(state.AskedChord == 2 ? 7 : 2);
    QTest::keyClick(form->Image1, Qt::Key_Return);
    EXPECT_EQ(state.WrongCount, 1);
    keyboard.setFramedCell(state.AskedChord);
    QTest::keyClick(form->Image1, Qt::Key_Space);
    EXPECT_FALSE(state.QuestionPending);
}

} // namespace

// A day session over a personal set: no cell of its rows greyed, nothing written to the
// settings file; the set comes back after it.
TEST_F(FullTrainer, ADaySessionKeepsThePersonalSetAsideAndGreysNothing)
{
    writeSettingsFile("[General]\ncategory=1\nchordSet=\"2,7\"\n");
    startFull();
    ASSERT_TRUE(full->shade()->greyed(5));
    const QByteArray kept = settingsFileBytes();

    ASSERT_TRUE(form->applySettings({Category::DaySession, VoicingWidth::Close, PlayingStyle::Arpeggiated, {5, 9}}));
    EXPECT_FALSE(full->shade()->greyed(5));
    EXPECT_FALSE(full->shade()->greyed(2));
    EXPECT_EQ(settingsFileBytes(), kept);

    ASSERT_TRUE(form->applySettings({Category::Personal, VoicingWidth::Close, PlayingStyle::Arpeggiated, full->chordSet()}));
    EXPECT_EQ(full->chordSet(), (std::vector<int>{2, 7}));
    EXPECT_TRUE(full->shade()->greyed(5));
}

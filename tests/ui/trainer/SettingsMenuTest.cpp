// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include "ui/trainer/PictureBox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace accords;
using namespace accords::fakes;

namespace {

// These tests drive a trainer window's settings menu and check that a choice changes the setting,
// starts a new series and logs the finished one. Most first ask and answer questions so that there
// is something to log, then choose an entry and read back the shared state, the labels and the
// results file. Entries are reached by mouse, through their action, or by calling the handler
// directly. The record is written before the setting changes, so it describes the old setting, and
// a failed write leaves both setting and series as they were.
class SettingsMenu : public FormFixture {
protected:
    // Each question is answered at once with the chord that was asked, so the series ends with
    // count right answers, no wrong ones and nothing pending.
    void askQuestions(int count)
    {
        for (int i = 0; i < count; ++i) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            pressCell(state.AskedChord);
        }
    }

    // The results file's lines, without their CR LF.
    std::vector<std::string> resultsLines() const
    {
        std::vector<std::string> lines;
        const std::string bytes = resultsFileBytes();
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        return lines;
    }

    void expectFreshSeries()
    {
        EXPECT_EQ(state.QuestionCount, 0);
        EXPECT_EQ(state.CorrectCount, 0);
        EXPECT_EQ(state.Mark, NoMark);
        EXPECT_FALSE(state.QuestionPending);
        EXPECT_EQ(form->Label3->text(), "Questions: 0");
        EXPECT_EQ(form->Label8->text(), "Note  :");
        EXPECT_TRUE(form->BitBtn1->isVisible());
        EXPECT_FALSE(form->BitBtn4->isVisible());
    }
};

TEST_F(SettingsMenu, EntriesTextsAndEnabledStates)
{
    const char *const hyphens = "--------------------------------";
    const struct {
        const char *name;
        const char *text;
        bool enabled;
    } expected[] = {
        {"Ascendants1", "Accords parfaits", true},
        {"Descendants1", "+ Septièmes de dominante", false},
        {"Ascendantsetdescendants1", "+ Septièmes d'espèces", false},
        {"Simultans1", "+ 5te Dim et 7me Dim", false},
        {"N2", "+ Neuvièmes de dominante", false},
        {"N1", "+ Retards et divers", false},
        {"Facile4intervalles1", hyphens, true},
        {"reduites", "Positions réduites", true},
        {"moyennes", "Positions moyennes", false},
        {"Larges", "Positions larges", false},
        {"SurMesure1", hyphens, true},
        {"plaques", "Accords plaqués", false},
        {"arpeg", "Accords arpégés", true},
        {"N3", hyphens, true},
        {"Barmezro1", "Barème à zéro", true},
        {"Choixdutimbre", "Choix du timbre", false},
    };
    const QList<QAction *> actions = form->PopupMenu1->actions();
    // Stops the test here on a wrong size, since the loop indexes both lists up to 15.
    ASSERT_EQ(actions.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(actions[i]->objectName(), expected[i].name);
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(actions[i]->isEnabled(), expected[i].enabled) << expected[i].name;
        EXPECT_FALSE(actions[i]->isCheckable());
        // The hyphen rows are ordinary entries with a text, not Qt separators, so they can be
        // enabled and triggered.
        EXPECT_FALSE(actions[i]->isSeparator());
        EXPECT_EQ(actions[i]->menu(), nullptr);
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
    }
}

TEST_F(SettingsMenu, OpensBelowAndRightOfTheWindowCorner)
{
    form->move(192, 144);
    // The menu opens 10 right of and 191 below the window position: 192 + 10 = 202 and 144 + 191 =
    // 335.
    EXPECT_EQ(form->settingsMenuPosition(), QPoint(202, 335));
    QTest::mouseClick(form->Button25, Qt::RightButton);
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    QTest::mouseClick(form->Button25, Qt::LeftButton);
    // The click returns while the menu is still open, so the test can go on and must hide the menu
    // itself.
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    form->PopupMenu1->hide();
}

TEST_F(SettingsMenu, AnEntryCanBeChosenWithTheRightButton)
{
    askQuestions(1);
    QTest::mouseClick(form->Button25, Qt::LeftButton);
    ASSERT_TRUE(form->PopupMenu1->isVisible());
    // actionGeometry gives coordinates inside the menu, which is what the mouse events sent to the
    // menu expect.
    const QPoint entry = form->PopupMenu1->actionGeometry(form->Barmezro1).center();
    QTest::mousePress(form->PopupMenu1, Qt::RightButton, Qt::NoModifier, entry);
    QTest::mouseRelease(form->PopupMenu1, Qt::RightButton, Qt::NoModifier, entry);
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    EXPECT_EQ(state.QuestionCount, 0);
    // The header and the record of the one question asked.
    EXPECT_EQ(resultsLines().size(), 2u);
}

// One category choice and the grid it must give. Chords stand four to a row, so the height is
// count / 4 * 35 + 3, and the bottom edge stays at 390: 12 chords give 3 * 35 + 3 = 108, with the
// top at 390 - 108 = 282.
struct CategoryCase {
    void (TForm1::*handler)();
    int category;
    int chordTypeCount;
    int imageTop;
    int imageHeight;
};

TEST_F(SettingsMenu, CategoryEntriesSetTheCategoryAndTheGrid)
{
    // The order matters: each record names the category of the row before it, and the last row
    // returns to the starting category. Handlers are called directly because Qt ignores trigger()
    // on a disabled action.
    const CategoryCase cases[] = {
        {&TForm1::Descendants1Click, 2, 12, 282, 108}, {&TForm1::Ascendantsetdescendants1Click, 3, 24, 177, 213},
        {&TForm1::Simultans1Click, 4, 28, 142, 248},   {&TForm1::N2Click, 5, 36, 72, 318},
        {&TForm1::N1Click, 6, 40, 37, 353},            {&TForm1::Ascendants1Click, 1, 8, 317, 73},
    };
    for (const CategoryCase &c : cases) {
        // A series without a question writes no record, so each choice needs one asked before it.
        askQuestions(1);
        (form.get()->*c.handler)();
        EXPECT_EQ(state.Category, c.category);
        EXPECT_EQ(state.ChordTypeCount, c.chordTypeCount);
        EXPECT_EQ(form->Image1->geometry(), QRect(29, c.imageTop, 587, c.imageHeight));
        // The order is read from index 1; element 0 is left out.
        std::vector<int> order(state.ShuffleOrder.begin() + 1, state.ShuffleOrder.begin() + 1 + c.chordTypeCount);
        std::sort(order.begin(), order.end());
        // The highest number must match the new count, for example 12 after the first choice,
        // where an order left from 8 chords would end at 8.
        EXPECT_EQ(order.back(), c.chordTypeCount);
        expectFreshSeries();
    }
    // Each record names the category in force before the choice.
    const std::vector<std::string> lines = resultsLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[1].find(", Accords parfaits,"), std::string::npos);
    EXPECT_NE(lines[2].find(", + 7mes de dominante,"), std::string::npos);
    // The file holds Windows-1252 bytes. The literal is split after \xE8 because the following c
    // and e are hex digits and would be read as part of the escape.
    EXPECT_NE(lines[3].find(", + 7mes d'esp\xE8" "ces,"), std::string::npos);
    EXPECT_NE(lines[4].find(", + 5te Dim et 7me Dim,"), std::string::npos);
    EXPECT_NE(lines[5].find(", + 9mes de dominante,"), std::string::npos);
    EXPECT_NE(lines[6].find(", + retards et divers,"), std::string::npos);
}

TEST_F(SettingsMenu, WidthAndStyleEntriesSetTheirLabels)
{
    // The rows build on each other: a position entry keeps the style and a style entry keeps the
    // position, so the third row still expects position 3.
    const struct {
        void (TForm1::*handler)();
        int positionMode;
        bool arpeggiated;
        const char *label2;
        const char *label9;
    } cases[] = {
        {&TForm1::moyennesClick, 2, true, " Positions moyennes ", " Accords arpégés "},
        {&TForm1::LargesClick, 3, true, " Positions larges ", " Accords arpégés "},
        {&TForm1::plaquesClick, 3, false, " Positions larges ", " Accords plaqués "},
        {&TForm1::reduitesClick, 1, false, " Positions réduites ", " Accords plaqués "},
        {&TForm1::arpegClick, 1, true, " Positions réduites ", " Accords arpégés "},
    };
    for (const auto &c : cases) {
        askQuestions(1);
        (form.get()->*c.handler)();
        EXPECT_EQ(state.PositionMode, c.positionMode);
        EXPECT_EQ(state.Arpeggiated, c.arpeggiated);
        EXPECT_EQ(form->Label2->text(), QString::fromUtf8(c.label2));
        EXPECT_EQ(form->Label9->text(), QString::fromUtf8(c.label9));
        // The label must be resized to its new text, as the texts differ in length.
        EXPECT_EQ(form->Label2->width(), form->Label2->fontMetrics().horizontalAdvance(form->Label2->text()));
        expectFreshSeries();
    }
    const std::vector<std::string> lines = resultsLines();
    // The header and one record for each of the five choices.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find(", Positions r\xE9" "duites, Accords arp\xE9g\xE9s,"), std::string::npos);
    EXPECT_NE(lines[2].find(", Positions moyennes, Accords arp\xE9g\xE9s,"), std::string::npos);
    EXPECT_NE(lines[3].find(", Positions larges, Accords arp\xE9g\xE9s,"), std::string::npos);
    EXPECT_NE(lines[4].find(", Positions larges, Accords plaqu\xE9s,"), std::string::npos);
    EXPECT_NE(lines[5].find(", Positions r\xE9" "duites, Accords plaqu\xE9s,"), std::string::npos);
}

TEST_F(SettingsMenu, ScoreResetAfterThreeQuestionsWritesOneRecord)
{
    askQuestions(3);
    form->Barmezro1->trigger();
    expectFreshSeries();
    const std::vector<std::string> lines = resultsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Questions: 3, Justes: 3, Fausses: 0, Abandons: 0"), std::string::npos);
    // Three right answers out of three give 20 * 3 / 3 = 20.
    EXPECT_NE(lines[1].find(", Note: 20"), std::string::npos);

    // The current setting chosen again still starts a new series; with no question, no record.
    form->reduites->trigger();
    expectFreshSeries();
    EXPECT_EQ(resultsLines().size(), 2u);

    // With a question asked, choosing it again writes the record first.
    askQuestions(1);
    form->arpeg->trigger();
    expectFreshSeries();
    EXPECT_TRUE(state.Arpeggiated);
    EXPECT_EQ(resultsLines().size(), 3u);
}

TEST_F(SettingsMenu, HyphenRowsDoNothing)
{
    askQuestions(2);
    for (QAction *row : {form->Facile4intervalles1, form->SurMesure1, form->N3})
        row->trigger();
    EXPECT_EQ(state.QuestionCount, 2);
    // Answering alone writes nothing; the file appears only once a series is logged, and these
    // rows log none.
    EXPECT_FALSE(resultsFileExists());
}

TEST_F(SettingsMenu, FailingLogKeepsTheSettingAndTheSeries)
{
    // Puts a plain file where the results folder belongs, so the folder cannot be created and
    // logging fails. The temporary stream is closed at the end of this statement, before the form
    // tries to write.
    std::ofstream(resultsFolder.string()) << "in the way";
    askQuestions(2);
    // Must come before the handler, because the error box opens during that call.
    closeNextBox();
    form->N1Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("Ne peut créer le fichier ")));
    EXPECT_TRUE(boxes[0].text.endsWith(QString::fromUtf8("Résultats.txt.")));
    EXPECT_EQ(state.Category, 1);
    EXPECT_EQ(state.ChordTypeCount, 8);
    EXPECT_EQ(state.QuestionCount, 2);
    EXPECT_EQ(form->Label3->text(), "Questions: 2");
    // Still the grid of 8 chords: 8 / 4 * 35 + 3 = 73.
    EXPECT_EQ(form->Image1->height(), 73);

    // The obstacle is still in place, so the next choice fails too and opens a second box.
    closeNextBox();
    form->plaquesClick();
    EXPECT_TRUE(state.Arpeggiated);
    EXPECT_EQ(form->Label9->text(), QString::fromUtf8(" Accords arpégés "));
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace

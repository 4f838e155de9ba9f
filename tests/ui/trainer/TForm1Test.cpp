// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include "ui/platform/ApplicationTitle.h"
#include "ui/platform/Fonts.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace accords;
using namespace accords::fakes;

namespace {

// Checks the trainer window from the outside: its state at first sight, its layout, fonts and
// colours, and what the ways of closing it do to the results file. The window tests share a
// fixture that supplies the form, its state, the clock, the caught message boxes and the results
// folder, and GoogleTest builds it anew for each test. The closing tests click the real buttons
// and then look at the form's visibility and the file. The last test needs no window and checks
// the title text alone.
class WindowTest : public FormFixture {};

TEST_F(WindowTest, FirstSight)
{
    // isVisible is true only when the parent window is shown too, so this also proves the form is
    // already on screen.
    EXPECT_TRUE(form->BitBtn1->isVisible());
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->BitBtn5->isVisible());
    EXPECT_TRUE(form->Button25->isVisible());
    EXPECT_FALSE(form->BitBtn3->isVisible());
    EXPECT_FALSE(form->BitBtn4->isVisible());
    EXPECT_FALSE(form->Shape1->isVisible());
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8(" Positions réduites "));
    EXPECT_EQ(form->Label9->text(), QString::fromUtf8(" Accords arpégés "));
    EXPECT_EQ(form->Label3->text(), "Questions: 0");
    EXPECT_EQ(form->Label4->text(), "Justes : 0");
    EXPECT_EQ(form->Label5->text(), "Fausses : 0");
    EXPECT_EQ(form->Label6->text(), "Abandons : 0");
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: "));
    EXPECT_EQ(form->Label8->text(), "Note  :");
    // These settings match the labels above and the wording of the record written on closing:
    // reduced positions and arpeggiated chords.
    EXPECT_EQ(state.Category, 1);
    EXPECT_EQ(state.ChordTypeCount, 8);
    EXPECT_EQ(state.PositionMode, 1);
    EXPECT_TRUE(state.Arpeggiated);
    EXPECT_EQ(state.Mark, NoMark);
    // focusWidget gives the form's own focus child, so the check does not depend on the window
    // being active on the desktop.
    EXPECT_EQ(form->focusWidget(), form->BitBtn1);
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(WindowTest, WindowIsAFixedBorderlessPanel)
{
    EXPECT_EQ(form->size(), QSize(640, 480));
    // Equal minimum and maximum sizes are what stop the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Reconnaissance auditive d'accords"));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(153, 180, 209));
    EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// The first table uses the whole rectangle (x, y, width, height). The label table uses only the
// corner and leaves the size at zero, because a label's size is checked against its text.
struct Placement {
    const char *name;
    QRect geometry;
};

TEST_F(WindowTest, EveryControlAtItsPlaceAndSize)
{
    const Placement fixed[] = {
        {"Bevel3", {3, 4, 633, 473}},     {"Label11", {190, 13, 265, 16}}, {"Image1", {29, 317, 587, 73}},
        {"BitBtn1", {534, 417, 37, 37}},  {"BitBtn3", {482, 418, 37, 37}}, {"BitBtn4", {437, 418, 37, 37}},
        {"BitBtn5", {607, 9, 25, 25}},    {"Button25", {20, 401, 133, 19}},
    };
    for (const Placement &p : fixed) {
        const QWidget *control = form->findChild<QWidget *>(p.name);
        // A fatal check, since the next line dereferences the pointer. The lookup goes by object
        // name, so renaming a control fails here.
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(form->Shape1->size(), QSize(72, 37));

    const Placement labels[] = {
        {"Label3", {39, 425, 0, 0}}, {"Label4", {39, 441, 0, 0}},  {"Label2", {158, 402, 0, 0}},
        {"Label5", {39, 457, 0, 0}}, {"Label6", {215, 425, 0, 0}}, {"Label7", {215, 441, 0, 0}},
        {"Label8", {215, 457, 0, 0}}, {"Label9", {278, 402, 0, 0}},
    };
    for (const Placement &p : labels) {
        const auto *label = form->findChild<QLabel *>(p.name);
        ASSERT_NE(label, nullptr) << p.name;
        EXPECT_EQ(label->pos(), p.geometry.topLeft()) << p.name;
        EXPECT_EQ(label->height(), 13) << p.name;
        // Labels are exactly as wide as their text in their own font, and the spaces around a text
        // such as Label2's count towards that width.
        EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << p.name;
    }
}

TEST_F(WindowTest, DrawingAndFocusOrder)
{
    // Qt paints siblings in the order of children(), later ones on top. Bevel3 spans nearly the
    // whole window, so it has to come first to stay beneath the other controls.
    const QStringList drawn = {"Bevel3", "Label3", "Label4", "Label2", "Label5", "Label6", "Label7", "Label8",
                               "Label9", "Label11", "Image1", "Shape1", "BitBtn1", "BitBtn3", "BitBtn4",
                               "BitBtn5", "Button25"};
    QStringList children;
    for (QObject *child : form->children()) {
        // Other children are skipped, so adding one does not break the test, while a missing or
        // reordered control does.
        if (child->isWidgetType() && !child->objectName().isEmpty() && drawn.contains(child->objectName()))
            children << child->objectName();
    }
    EXPECT_EQ(children, drawn);

    form->BitBtn3->show();
    form->BitBtn4->show();
    // The chain is circular, so the list ends where it starts. Tab goes from BitBtn1 at x 534 to
    // BitBtn3 at 482 and BitBtn4 at 437, that is, from right to left.
    const QStringList focus = {"BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5", "Button25", "BitBtn1"};
    QWidget *current = form->BitBtn1;
    for (int i = 1; i < focus.size(); ++i) {
        current = current->nextInFocusChain();
        // The chain also holds widgets that take no focus; these are stepped over.
        while (current->focusPolicy() == Qt::NoFocus)
            current = current->nextInFocusChain();
        EXPECT_EQ(current->objectName(), focus[i]);
    }
}

TEST_F(WindowTest, FontsResolveToTheIntendedFaces)
{
    // QFontInfo reports the font really in use, whereas QFont only holds the request, so a
    // substituted face shows up here.
    const QFontInfo window(form->font());
    EXPECT_EQ(window.family(), "Comic Neue");
    EXPECT_EQ(window.pixelSize(), 11);
    const QFontInfo label(form->Label3->font());
    EXPECT_EQ(label.family(), "Liberation Sans");
    EXPECT_TRUE(label.bold());
    EXPECT_EQ(label.pixelSize(), 11);
    const QFontInfo title(form->Label11->font());
    EXPECT_EQ(title.family(), "Liberation Sans");
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.pixelSize(), 13);
    EXPECT_EQ(form->Label11->text(), QString::fromUtf8("  Reconnaissance auditive d'accords  "));
    EXPECT_EQ(QFontInfo(form->Button25->font()).family(), "Comic Neue");
}

TEST_F(WindowTest, ColoursOfTheLabels)
{
    EXPECT_EQ(form->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form->Label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(form->Label2->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(form->Label11->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(form->Label11->palette().color(QPalette::Window), QColor(0, 0, 255));
    const QImage shot = form->grab().toImage();
    // Label11 starts at (190, 13) and its text begins with two spaces, so this point shows bare
    // background. The coordinates hold at a device pixel ratio of 1.
    EXPECT_EQ(QColor(shot.pixel(192, 15)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(300, 100)), QColor(153, 180, 209));
}

TEST_F(WindowTest, CloseButtonBeforeAnyQuestionWritesNothing)
{
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(resultsFileExists());
}

TEST_F(WindowTest, CloseButtonWithAPendingQuestionWritesOneRecord)
{
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    // Set after the question and before the close, so the date in the record proves that it is
    // stamped on closing.
    clock.set({2024, 3, 14, 15, 9, 3, 0});
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // The file has one byte per accented letter (E9 for é) and CRLF line ends. The literal is
    // split before "duites" because the hex escape would otherwise swallow the d. The pending
    // question counts as asked but not as right, wrong or abandoned.
    EXPECT_EQ(resultsFileBytes(),
              "R\xE9sultat des tests\r\n"
              "14/03/2024 15:09:03 Reconnaissance auditive d'accords , Accords parfaits, Positions r\xE9" "duites, "
              "Accords arp\xE9g\xE9s, Questions: 1, Justes: 0, Fausses: 0, Abandons: 0, Rapidit\xE9: 0 sec., "
              "Pas de notation\r\n");
}

TEST_F(WindowTest, FailingLogKeepsTheWindowOpenAndTriesAgain)
{
    // A file where the results folder should be: the folder cannot be made.
    std::ofstream(resultsFolder.string()) << "in the way";
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    // Must come before the click, because the box appears while the click is being handled.
    closeNextBox();
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    const QString path = QString::fromStdString((resultsFolder / "Résultats.txt").string());
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("Ne peut créer le fichier ") + path + ".");
    EXPECT_EQ(boxes[0].title, "Accords_ui_trainer_tests");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(form->isVisible());
    // A failed write leaves the tally alone, so the second attempt still has a question to record.
    EXPECT_EQ(state.QuestionCount, 1);

    // Removes the plain file that blocks the path, so the next click can create the folder.
    std::filesystem::remove(resultsFolder);
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(resultsFileExists());
}

TEST_F(WindowTest, ACloseRequestFromTheSystemWritesNoRecord)
{
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    // Same pending question as in the earlier test, but closed without BitBtn5: the record belongs
    // to the button, not to closing as such.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(resultsFileExists());
}

TEST_F(WindowTest, ControlsCarryFrenchAccessibleNames)
{
    const struct {
        QWidget *control;
        const char *name;
    } expected[] = {
        {form->BitBtn1, "Nouvelle question"}, {form->BitBtn4, "Réécouter"}, {form->BitBtn3, "Abandonner"},
        {form->BitBtn5, "Fermer"},            {form->Button25, "Paramètres"}, {form->Image1, "Grille des accords"},
        {form->Label3, "Questions"},          {form->Label8, "Note"},
    };
    for (const auto &e : expected) {
        // The accessible name stays fixed while the visible text changes: Label3 is named
        // "Questions" but shows "Questions: 0".
        EXPECT_EQ(e.control->accessibleName(), QString::fromUtf8(e.name));
        EXPECT_FALSE(e.control->accessibleDescription().isEmpty()) << e.name;
    }
}

// The title follows the name of the test program, so renaming that program changes this text and
// the box title expected in the failing log test.
TEST(ApplicationTitle, FirstLetterUpperAndTheRestLower)
{
    // The test program is accords_ui_trainer_tests (tests/ui/trainer).
    EXPECT_EQ(applicationTitle(), "Accords_ui_trainer_tests");
}

} // namespace

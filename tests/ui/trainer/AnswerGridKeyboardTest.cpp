// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/AnswerGrid.h"
#include "trainer/AnswerTarget.h"
#include "ui/trainer/AnswerGridAccessible.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace accords;

namespace {

// Drives an answer grid by keyboard in a real window and checks what the keys, the focus frame and
// the accessibility tree make of it. The fixture wires keyboard, grid and recorder together;
// answers through the target and listened cells both end in one list, so their order can be
// checked too. The tests change the number of cells in play and the shown answer through plain
// fields, which lambdas read when called. Cells count from 1, four to a row.
struct Press {
    Qt::MouseButton button; // left: an answer through the AnswerTarget; right: listened to
    int cell;
};

// The window's side of the answers: every cell answered, in order.
class RecordedAnswers final : public AnswerTarget {
public:
    explicit RecordedAnswers(std::vector<Press> &presses) : m_presses(presses) {}
    void answerCell(int cell) override { m_presses.push_back({Qt::LeftButton, cell}); }
    bool awaitsAnswer() const override { return true; }

private:
    std::vector<Press> &m_presses;
};

class AnswerGridKeys : public ::testing::Test {
protected:
    AnswerGridKeys()
    {
        installAnswerGridAccessibility();
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        grid = new PictureBox(window.get());
        grid->setObjectName(QStringLiteral("Image1"));
        grid->setGeometry(Image1Left, 100, Image1Width, RowHeight * 3);
        grid->setPicture(drawAnswerGridPicture());
        keyboard = new AnswerGridKeyboard(grid, answers, [this] { return cellsInPlay; });
        keyboard->setAnswerShownQuery([this] { return answerShown; });
        QObject::connect(keyboard, &AnswerGridKeyboard::cellListened,
                         [this](int cell) { presses.push_back({Qt::RightButton, cell}); });
        window->show();
        window->activateWindow();
        // An ASSERT would not compile in a constructor, because it returns. The window must be
        // active for the grid to get the focus that shows the frame.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The modifiers apply to every key of the sequence, so a Shift+Return needs a call of its own.
    void keys(std::initializer_list<Qt::Key> sequence, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (Qt::Key key : sequence)
            QTest::keyClick(grid, key, modifiers);
    }

    int cellsInPlay = 8;
    int answerShown = 0;
    std::vector<Press> presses;
    // Must stay below presses, to which it binds a reference. The window, declared later still, is
    // destroyed first, and the grid with it as its child.
    RecordedAnswers answers{presses};
    std::unique_ptr<QWidget> window;
    PictureBox *grid = nullptr;
    AnswerGridKeyboard *keyboard = nullptr;
};

TEST_F(AnswerGridKeys, ArrowsMoveTheFrameWithinTheCellsInPlayAndEnterAnswers)
{
    // Gives a known start, whether or not activating the window already focused the grid.
    grid->clearFocus();
    EXPECT_FALSE(keyboard->focusFrame()->isVisible());
    grid->setFocus();
    EXPECT_TRUE(keyboard->focusFrame()->isVisible());
    EXPECT_EQ(keyboard->framedCell(), 1);

    keys({Qt::Key_Left, Qt::Key_Up}); // stays at the first cell
    EXPECT_EQ(keyboard->framedCell(), 1);
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}); // two rows in play
    // 1, 2, 3, then down to 7; the second Down would reach 11, beyond the 8 cells in play, and
    // leaves the frame alone.
    EXPECT_EQ(keyboard->framedCell(), 7);
    keys({Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(keyboard->framedCell(), 8);
    keys({Qt::Key_Return});
    keys({Qt::Key_Up, Qt::Key_Space});
    keys({Qt::Key_Return}, Qt::ShiftModifier);
    // Stops here on a wrong count, since the lines below index the list.
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].button, Qt::LeftButton);
    EXPECT_EQ(presses[0].cell, 8);
    EXPECT_EQ(presses[1].button, Qt::LeftButton);
    EXPECT_EQ(presses[1].cell, 4);
    EXPECT_EQ(presses[2].button, Qt::RightButton); // listen, do not answer
    EXPECT_EQ(presses[2].cell, 4);

    // The frame lies inside the framed cell.
    const QRect frame = keyboard->focusFrame()->geometry();
    EXPECT_EQ(hitTest(frame.left(), frame.top()), 4);
    // QRect's right and bottom are the last pixels inside, so no correction by one is needed.
    EXPECT_EQ(hitTest(frame.right(), frame.bottom()), 4);

    // Left stops at the first column of a lower row too: no wrap to the row above.
    keys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    // Down from 4 gives 8, then three Lefts give 7, 6 and 5.
    EXPECT_EQ(keyboard->framedCell(), 5);
    keys({Qt::Key_Left});
    EXPECT_EQ(keyboard->framedCell(), 5);

    grid->clearFocus();
    EXPECT_FALSE(keyboard->focusFrame()->isVisible());
}

TEST_F(AnswerGridKeys, AFrameBeyondASmallerCategoryComesBackInside)
{
    cellsInPlay = 40;
    grid->setFocus();
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    // Each Down adds 4: 5, 9, 13, 17, 21.
    EXPECT_EQ(keyboard->framedCell(), 21);
    grid->clearFocus();
    // Changed while the grid is unfocused and without any notice, so the new limit has to be
    // picked up by the time the focus returns.
    cellsInPlay = 8;
    grid->setFocus();
    // The frame goes to the last cell in play, not to 5, the cell in its old column.
    EXPECT_EQ(keyboard->framedCell(), 8);
}

TEST_F(AnswerGridKeys, ScreenReadersSeeOneNamedItemPerCellInPlay)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 8);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString::fromUtf8("Accord Parfait Majeur, 5"));
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString::fromUtf8("Accord Parfait Majeur, 6 4"));
    EXPECT_EQ(list->child(5)->text(QAccessible::Name), QString::fromUtf8("Accord Parfait mineur, 6"));
    EXPECT_EQ(list->child(5)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->indexOfChild(list->child(5)), 5);

    answerShown = 6;
    // Children count from 0, so cell 6 is child 5; child 4 below would catch a shift by one.
    EXPECT_TRUE(list->child(5)->state().selected);
    EXPECT_FALSE(list->child(4)->state().selected);

    grid->setFocus();
    keys({Qt::Key_Down, Qt::Key_Right});
    // Compares pointers, so the list must hand out the same interface for a cell each time.
    EXPECT_EQ(list->focusChild(), list->child(5));
    EXPECT_TRUE(list->child(5)->state().focused);
    // Both rect and childAt use screen coordinates, so the centre goes back unchanged.
    EXPECT_EQ(list->childAt(list->child(5)->rect().center().x(), list->child(5)->rect().center().y()),
              list->child(5));

    cellsInPlay = 40;
    // The same list interface must follow the new count without being queried again.
    EXPECT_EQ(list->childCount(), 40);
    EXPECT_EQ(list->child(39)->text(QAccessible::Name).left(25), QString::fromUtf8("Retards et divers accords"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include <QPushButton>
#include <QTest>

using namespace accords;
using namespace accords::fakes;

namespace {

// Keys go where a user's keys go: to the focused control, or to the window when none is.
class KeyboardFocus : public FormFixture {
protected:
    void SetUp() override
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    void key(Qt::Key key)
    {
        QWidget *target = focused() != nullptr ? focused() : form.get();
        QTest::keyClick(target, key);
    }
};

TEST_F(KeyboardFocus, SpaceAfterTheChordNeitherGivesUpNorCloses)
{
    ASSERT_EQ(focused(), form->BitBtn1);
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_TRUE(state.QuestionPending);
    EXPECT_EQ(state.AbandonCount, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(focused(), form.get()); // the window itself, no control
    EXPECT_FALSE(resultsFileExists());

    key(Qt::Key_Tab); // the focus order from its start, "?" being hidden
    EXPECT_EQ(focused(), form->BitBtn3);
    key(Qt::Key_Space);
    EXPECT_EQ(state.AbandonCount, 1);
    EXPECT_FALSE(state.QuestionPending);
    EXPECT_EQ(focused(), form.get()); // STOP hid in its turn
    key(Qt::Key_Space);
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(KeyboardFocus, StopHidingAfterARightAnswerLeavesTheFocusWithTheWindow)
{
    key(Qt::Key_Space);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), form->BitBtn3);
    pressCell(state.AskedChord);
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_EQ(focused(), form.get());
    key(Qt::Key_Space);
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_TRUE(form->isVisible());

    // Tab skips the hidden STOP: "?" is back, then the loudspeaker.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->BitBtn1);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->BitBtn4);
}

} // namespace

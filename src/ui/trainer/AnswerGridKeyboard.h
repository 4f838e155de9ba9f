// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace accords {

class AnswerTarget;
class PictureBox;

// Answers from the keyboard on the answer grid: the grid takes the focus, the arrow keys
// move a dotted focus frame over the cells in play, Enter or Space answers the framed cell
// through the AnswerTarget, Shift+Enter asks to hear it (cellListened).
// The frame shows only while the grid has the focus.
class AnswerGridKeyboard : public QObject {
    Q_OBJECT
public:
    // cellsInPlay: how many cells the grid shows (ChordTypeCount), read at each key. The
    // answers go to `answers`, which must outlive the grid.
    AnswerGridKeyboard(PictureBox *grid, AnswerTarget &answers, std::function<int()> cellsInPlay);
    // For a window that takes its answers as presses (cellPressed) rather than as an
    // AnswerTarget: the progression window's grid.
    AnswerGridKeyboard(PictureBox *grid, std::function<int()> cellsInPlay);

    int framedCell() const { return m_framedCell; }
    void setFramedCell(int cell);
    int cellsInPlay() const { return m_cellsInPlay(); }

    // The cell shown in inverse video as the answer, 0 when none (for screen readers).
    void setAnswerShownQuery(std::function<int()> answerShown) { m_answerShown = std::move(answerShown); }
    int answerShown() const { return m_answerShown ? m_answerShown() : 0; }
    QWidget *focusFrame() const { return m_frame; }

signals:
    // Shift+Enter on the framed cell: its chord to be heard, judging nothing.
    void cellListened(int cell);
    // Without an AnswerTarget only: a press at (x, y), the framed cell's centre in the grid's
    // coordinates, left to answer, right to listen.
    void cellPressed(Qt::MouseButton button, int x, int y);
    void framedCellChanged(int cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void placeFrame();

    PictureBox *m_grid;
    AnswerTarget *m_answers = nullptr;
    QWidget *m_frame;
    std::function<int()> m_cellsInPlay;
    std::function<int()> m_answerShown;
    int m_framedCell = 1;
};

} // namespace accords

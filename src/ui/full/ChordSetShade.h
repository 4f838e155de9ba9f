// SPDX-License-Identifier: GPL-3.0-or-later
// The answer grid under a personal chord set: the cells not chosen greyed, and a press on one of them not taken for an answer.
#pragma once

#include <QWidget>

#include <vector>

namespace accords {

// Lies over the grid picture (its parent, Image1), lets every press through to it except
// those on a greyed cell, which it swallows. Shows only while a set is given.
class ChordSetShade : public QWidget {
    Q_OBJECT
public:
    explicit ChordSetShade(QWidget *grid);

    // The types chosen (empty: no personal set, nothing greyed) and the types in play, whose
    // cells outside the set are greyed.
    void setChordSet(std::vector<int> chosen, int chordTypeCount);
    // Whether the cell of `chordType` is greyed.
    bool greyed(int chordType) const;
    // Follows the grid's keyboard answers (the object named "AnswerGridKeyboard" on the grid,
    // when there is one): Enter or Space on a greyed cell answers nothing either. Called once
    // the keyboard is set up, so that this filter sees the keys first.
    void followKeyboard();

    static const QColor Grey;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void setFramedCell(int cell) { m_framedCell = cell; }

private:
    std::vector<int> m_chosen;
    int m_framedCell = 1;
    int m_chordTypeCount = 0;
};

} // namespace accords

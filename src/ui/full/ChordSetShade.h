// SPDX-License-Identifier: GPL-3.0-or-later
// The answer grid under a personal chord set: the cells not chosen greyed, and a press on one of them not taken for an answer.
#pragma once

#include <QWidget>

#include <vector>

namespace accords {

// Lies over the grid picture (its parent, Image1), lets every press through to it except
// those on a greyed cell, which it swallows. Shows only while a set is given. The grid's
// keyboard answers through the trainer (TrainerWindow::answerCell), which refuses a greyed
// cell as FullMode tells it (setRefusedCells): the shade need not hear the keyboard.
class ChordSetShade : public QWidget {
    Q_OBJECT
public:
    explicit ChordSetShade(QWidget *grid);

    // The types chosen (empty: no personal set, nothing greyed) and the types in play, whose
    // cells outside the set are greyed.
    void setChordSet(std::vector<int> chosen, int chordTypeCount);
    // Whether the cell of `chordType` is greyed.
    bool greyed(int chordType) const;

    static const QColor Grey;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> m_chosen;
    int m_chordTypeCount = 0;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryQueries.h"

#include <QWidget>

#include <map>
#include <utility>
#include <vector>

namespace accords {

// The confusion matrix as a heat map: a row per chord type asked, a column per cell first
// pressed wrongly (and "hors grille" for the strip under the grid). A cell's colour is its
// share of the row's questions, on the scale drawn at the right; its number is the count.
// Rows with fewer than ThinRowQuestions questions are drawn grey: too few to say. Cells too
// small for their number tell it in a tooltip.
class ConfusionHeatMap : public QWidget {
    Q_OBJECT
public:
    static constexpr int ThinRowQuestions = 5;

    explicit ConfusionHeatMap(QWidget *parent = nullptr);

    // questionsAsked: each chord type asked with its number of questions.
    void setData(const std::vector<std::pair<int, int>> &questionsAsked, const std::vector<Confusion> &confusions);

    // Where the cell of `asked` x `pressed` is drawn; empty when it is not shown.
    QRect cellRect(int asked, int pressed) const;
    // The colour of that cell's share (white for none; grey in a thin row).
    QColor cellColour(int asked, int pressed) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCells();
    QString columnLabel(int pressed) const;

    std::vector<int> m_rows;
    std::vector<int> m_columns;
    std::map<int, int> m_questions;
    std::map<std::pair<int, int>, int> m_counts;
    double m_scaleTop = 1; // the share drawn darkest
    int m_cell = 20;
    int m_labelWidth = 0;
    int m_headerHeight = 0;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/queries/HistoryQueries.h"

#include <QFont>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace accords {

// The confusion matrix as a heat map: a row per chord type asked, a column per cell first
// pressed wrongly (and "hors grille" for the strip under the grid). Heads name the chords as
// the answer grid does: grouped by the grid's rows (families), the family's title beside
// its rows and above its columns, each chord's figures drawn stacked, with their "+" and
// slashes. A cell's colour is its share of the row's questions, on the scale drawn at the
// right; its number is the count. Rows with fewer than ThinRowQuestions questions are drawn
// grey: too few to say. Cells too small for their number tell it in a tooltip.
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

    // A run of heads of one family: the grid's row, the first index among the rows (or
    // columns) shown and how many follow it. The strip's column is a group of grid row 0.
    struct Group {
        int gridRow;
        int first;
        int count;
        bool operator==(const Group &) const = default;
    };
    std::vector<Group> rowGroups() const { return groupsOf(m_rows); }
    std::vector<Group> columnGroups() const { return groupsOf(m_columns); }
    // The figures of a head from top to bottom: "6", "+4", "5/" (a slashed 5), "+".
    static std::vector<QString> headFigures(int chordType);
    // A family's title above its columns: the grid's title in a few words.
    static QString columnFamilyTitle(int gridRow);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCells();
    static std::vector<Group> groupsOf(const std::vector<int> &types);
    int figureStep() const;
    void drawFigureStack(QPainter &painter, const QRect &box, int chordType) const;

    std::vector<int> m_rows;
    std::vector<int> m_columns;
    std::map<int, int> m_questions;
    std::map<std::pair<int, int>, int> m_counts;
    double m_scaleTop = 1; // the share drawn darkest
    int m_cell = 20;      // a column's width
    int m_rowHeight = 20; // room for the stacked figures
    int m_labelWidth = 0;
    int m_headerHeight = 0;
    int m_familyHeight = 0;
    int m_stackWidth = 24;
    int m_titleWidth = 0; // the column families' titles, above the figures
    std::vector<int> m_columnX;
    std::vector<int> m_rowY;
    QFont m_figureFont;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics' "Mémoire" tab: the answer grid's cells coloured by their retrievability
// today, each with its due date in a tooltip, and a bar chart of the cells due on each of the
// next 14 days. Drawn with QPainter: two simple figures need no chart library.
#pragma once

#include "review/CellMemory.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace accords {

class MemoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int ChartDays = 14;

    MemoryView(std::string shortDateFormat, QWidget *parent = nullptr);

    void setData(const CellMemories &cells, std::int64_t today);

    // The colour of a cell known with this retrievability: red at 0.70 and below, yellow at
    // the desired retention (0.90), green at 1.
    static QColor retrievabilityColour(double retrievability);
    // A cell's rectangle in the widget (chord type 1 .. 40), and its tooltip's text.
    QRect cellRect(int chordType) const;
    QString cellToolTip(int chordType) const;
    const std::vector<int> &dueCounts() const { return m_dueCounts; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString dateText(std::int64_t day) const;
    QRect chartRect() const;

    std::string m_shortDateFormat;
    CellMemories m_cells{};
    std::int64_t m_today = 0;
    std::vector<int> m_dueCounts;
};

} // namespace accords

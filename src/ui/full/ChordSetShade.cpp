// SPDX-License-Identifier: GPL-3.0-or-later
// The answer grid under a personal chord set: the cells not chosen greyed, and a press on one of them not taken for an answer.
#include "ui/full/ChordSetShade.h"

#include "theory/AnswerGrid.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace accords {

const QColor ChordSetShade::Grey(160, 160, 160);

namespace {

// The inside of a cell, between its rules, in the grid picture's coordinates.
QRect cellInside(int chordType)
{
    const int row = (chordType - 1) / GridColumns;
    const int column = (chordType - 1) % GridColumns;
    return {GridLeft + CellWidth * column + 1, RowHeight * row + 1, CellWidth - 1, RowHeight - 1};
}

} // namespace

ChordSetShade::ChordSetShade(QWidget *grid) : QWidget(grid)
{
    setObjectName(QStringLiteral("chordSetShade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(grid->rect());
    grid->installEventFilter(this);
    hide();
}

void ChordSetShade::setChordSet(std::vector<int> chosen, int chordTypeCount)
{
    m_chosen = std::move(chosen);
    m_chordTypeCount = chordTypeCount;
    setGeometry(parentWidget()->rect());
    setVisible(!m_chosen.empty());
    raise();
    update();
}

bool ChordSetShade::greyed(int chordType) const
{
    return !m_chosen.empty() && chordType >= 1 && chordType <= m_chordTypeCount
           && std::find(m_chosen.begin(), m_chosen.end(), chordType) == m_chosen.end();
}

bool ChordSetShade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (at.x() > GridLeft && greyed(hitTest(at.x(), at.y())))
                return true; // not an answer: nothing happens
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChordSetShade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int type = 1; type <= m_chordTypeCount; ++type) {
        if (greyed(type))
            painter.fillRect(cellInside(type), Grey);
    }
}

} // namespace accords

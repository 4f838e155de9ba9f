// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/AnswerGridKeyboard.h"

#include "theory/AnswerGrid.h"
#include "trainer/AnswerTarget.h"
#include "ui/trainer/PictureBox.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace accords {

namespace {

// The frame lies 4 px inside the cell's rules, clear of the figures' edges, as a white
// line under a black dotted one: it shows on a white cell and on the inverted answer alike.
constexpr int FrameInset = 4;

// An overlay child of the grid, so moving the frame never alters the picture itself.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget *parent) : QWidget(parent)
    {
        // Presses on the framed cell go straight to the grid underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("AnswerGridFocusFrame"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A 1 px pen draws one pixel beyond the rectangle's width and height; without the -1 the
        // right and bottom sides would be clipped.
        const QRect edge = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter.drawRect(edge);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(edge);
    }
};

// The highlight's place over a cell is the cell's own top-left corner.
QRect cellRect(int cell)
{
    const CellOffset at = highlightOffset(cell);
    return {at.left, at.top, CellWidth, RowHeight};
}

} // namespace

AnswerGridKeyboard::AnswerGridKeyboard(PictureBox *grid, AnswerTarget &answers, std::function<int()> cellsInPlay)
    : AnswerGridKeyboard(grid, std::move(cellsInPlay))
{
    // Set after the shared constructor has run. A null m_answers is how keyPressed knows to send
    // presses instead.
    m_answers = &answers;
}

// The grid is the parent of both this object and the frame, so they are destroyed with it and
// m_grid needs no guard.
AnswerGridKeyboard::AnswerGridKeyboard(PictureBox *grid, std::function<int()> cellsInPlay)
    : QObject(grid), m_grid(grid), m_frame(new FocusFrame(grid)), m_cellsInPlay(std::move(cellsInPlay))
{
    setObjectName(QStringLiteral("AnswerGridKeyboard"));
    m_grid->setFocusPolicy(Qt::StrongFocus);
    m_grid->installEventFilter(this);
    // An explicit hide, as a child widget would otherwise appear together with its parent.
    m_frame->hide();
}

void AnswerGridKeyboard::setFramedCell(int cell)
{
    // At least 1, since std::clamp needs an upper bound no lower than the lower one, even with no
    // cell in play.
    const int last = std::max(1, cellsInPlay());
    cell = std::clamp(cell, 1, last);
    const bool changed = cell != m_framedCell;
    m_framedCell = cell;
    // Done even when the cell is unchanged: at the first FocusIn the cell is already 1, but the
    // frame has no place yet.
    placeFrame();
    if (!changed)
        return;
    emit framedCellChanged(cell);
    if (m_grid->hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(m_grid, QAccessible::Focus);
        // Child indexes start at 0, as in the accessible list: cell 1 is child 0.
        focus.setChild(cell - 1);
        QAccessible::updateAccessibility(&focus);
    }
}

void AnswerGridKeyboard::placeFrame()
{
    // An inset of 4 adjusts the sides by 4, 4, -3 and -3; as QRect's right side is left + width -
    // 1, the frame's last column falls at left + CellWidth - 4.
    m_frame->setGeometry(cellRect(m_framedCell).adjusted(FrameInset, FrameInset, -FrameInset + 1, -FrameInset + 1));
    m_frame->raise();
}

// Focus events are observed and passed on to the grid; a key press is held back only when
// keyPressed has used it.
bool AnswerGridKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grid)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        setFramedCell(m_framedCell); // the category may have shrunk since
        m_frame->show();
        return false;
    case QEvent::FocusOut:
        m_frame->hide();
        return false;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return keyPressed(key->key(), key->modifiers());
    }
    default:
        return false;
    }
}

bool AnswerGridKeyboard::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const int cells = std::max(GridColumns, cellsInPlay());
    // The framed cell from 0, held within the count in case it has shrunk since the last key. Each
    // move goes through setFramedCell, which clamps again.
    const int index = std::min(m_framedCell, cells) - 1;
    const int column = index % GridColumns;
    switch (key) {
    case Qt::Key_Left:
        // At a row's end the cell stays put rather than wrapping, and the key still counts as
        // used.
        setFramedCell(column > 0 ? m_framedCell - 1 : m_framedCell);
        return true;
    case Qt::Key_Right:
        setFramedCell(column < GridColumns - 1 ? m_framedCell + 1 : m_framedCell);
        return true;
    case Qt::Key_Up:
        setFramedCell(index >= GridColumns ? m_framedCell - GridColumns : m_framedCell);
        return true;
    case Qt::Key_Down:
        // Moves only if there is a cell right below. With, say, 4 columns and 10 cells, cell 7
        // (index 6) stays, since 6 + 4 is not below 10.
        setFramedCell(index + GridColumns < cells ? m_framedCell + GridColumns : m_framedCell);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // Shift+Space answers just like Space; only Return and Enter listen.
        const bool listen = (modifiers & Qt::ShiftModifier) && key != Qt::Key_Space;
        if (m_answers == nullptr) {
            const QPoint centre = cellRect(m_framedCell).center();
            emit cellPressed(listen ? Qt::RightButton : Qt::LeftButton, centre.x(), centre.y());
        } else if (listen) {
            emit cellListened(m_framedCell);
        } else {
            m_answers->answerCell(m_framedCell);
        }
        return true;
    }
    default:
        // Other keys, Tab among them, go on to the grid.
        return false;
    }
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/AnswerGridAccessible.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace accords {

namespace {

// A grid that shows its cells' figures in a key (the exercises' grids) holds them in its
// "cellFigures" property, 40 texts, an empty one for the grid's own figure.
QString cellName(const PictureBox *grid, int chordType)
{
    // Cells count from 1, so the subtraction keeps the last cell of a row in that row: cell
    // GridColumns gives row 1, cell GridColumns + 1 gives row 2.
    const int row = (chordType - 1) / GridColumns + 1;
    const QStringList inKey = grid ? grid->property("cellFigures").toStringList() : QStringList();
    // Without the property the list is empty, and a short list ends before the later cells; both
    // leave the text empty, so the grid's own figure is used.
    const QString shown = chordType <= inKey.size() ? inKey[chordType - 1] : QString();
    return QString::fromStdString(gridRowTitle(row) + ", ")
           + (shown.isEmpty() ? QString::fromStdString(figureText(chordType)) : shown);
}

// One cell as a list item. A cell is only a number on a painted picture, with no widget or QObject
// behind it, so name, place and state are worked out from the grid and the keyboard at each query.
// The guarded pointers let a screen reader hold the item after the grid has gone: isValid then
// turns false.
class AnswerCellAccessible final : public QAccessibleInterface {
public:
    AnswerCellAccessible(PictureBox *grid, AnswerGridKeyboard *keyboard, int cell)
        : m_grid(grid), m_keyboard(keyboard), m_cell(cell)
    {
    }

    bool isValid() const override { return !m_grid.isNull() && !m_keyboard.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return cellName(m_grid.data(), m_cell);
        return {};
    }

    QRect rect() const override
    {
        if (!m_grid)
            return {};
        const CellOffset at = highlightOffset(m_cell); // the cell's top-left corner
        // In screen coordinates, which childAt relies on when it tests a point against this
        // rectangle.
        return {m_grid->mapToGlobal(QPoint(at.left, at.top)), QSize(CellWidth, RowHeight)};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        if (!isValid())
            return s;
        // The framed cell is remembered while the focus is elsewhere, so the frame alone does not
        // mean focus.
        s.focused = m_grid->hasFocus() && m_keyboard->framedCell() == m_cell;
        // answerShown gives 0 when no answer is shown, which matches no cell since they start at
        // 1.
        s.selected = m_keyboard->answerShown() == m_cell;
        return s;
    }

private:
    QPointer<PictureBox> m_grid;
    QPointer<AnswerGridKeyboard> m_keyboard;
    int m_cell;
};

// The grid as a list. Its items are made when first asked for and registered with QAccessible, and
// only their ids are kept here.
class AnswerGridAccessibleImpl final : public QAccessibleWidget {
public:
    AnswerGridAccessibleImpl(PictureBox *grid, AnswerGridKeyboard *keyboard)
        : QAccessibleWidget(grid, QAccessible::List), m_keyboard(keyboard)
    {
    }

    ~AnswerGridAccessibleImpl() override
    {
        // The items have no QObject whose end would remove them from Qt's registry, so the list
        // that registered them deletes them.
        for (QAccessible::Id id : m_cellIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Read afresh at each call, so the list follows the number of cells in play.
    int childCount() const override { return m_keyboard ? m_keyboard->cellsInPlay() : 0; }

    QAccessibleInterface *child(int index) const override
    {
        // Also catches the -1 that focusChild would pass for a framed cell of 0.
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the gap up to index so that position i always holds cell i + 1: with nothing made
        // yet, index 2 makes cells 1, 2 and 3. When fewer cells come into play the extra items
        // stay registered, and are used again if the count grows.
        while (static_cast<int>(m_cellIds.size()) <= index) {
            auto *cell = new AnswerCellAccessible(static_cast<PictureBox *>(widget()), m_keyboard,
                                                  static_cast<int>(m_cellIds.size()) + 1);
            m_cellIds.push_back(QAccessible::registerAccessibleInterface(cell));
        }
        return QAccessible::accessibleInterface(m_cellIds[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Comparing pointers is enough, because child gives the same registered item each time for
        // a given index.
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *cell = child(i);
            if (cell->rect().contains(x, y))
                return cell;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        if (!m_keyboard || !widget()->hasFocus())
            return nullptr;
        // Framed cells count from 1, children from 0.
        return child(m_keyboard->framedCell() - 1);
    }

private:
    QPointer<AnswerGridKeyboard> m_keyboard;
    // Mutable because child, const in Qt's interface, adds the missing items.
    mutable std::vector<QAccessible::Id> m_cellIds;
};

QAccessibleInterface *answerGridFactory(const QString &className, QObject *object)
{
    // Qt tries the factory with the object's class name and then its base classes; a null answer
    // lets it go on to other interfaces. The match on the name is what makes the cast below valid.
    if (className != QLatin1String("accords::PictureBox") || object == nullptr)
        return nullptr;
    auto *grid = static_cast<PictureBox *>(object);
    // AnswerGridKeyboard makes itself a direct child of its grid. It must exist before the grid's
    // interface is first asked for, since Qt keeps the one it obtained then.
    auto *keyboard = grid->findChild<AnswerGridKeyboard *>(QString(), Qt::FindDirectChildrenOnly);
    if (keyboard == nullptr)
        return nullptr;
    return new AnswerGridAccessibleImpl(grid, keyboard);
}

} // namespace

void installAnswerGridAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(answerGridFactory);
        installed = true;
    }
}

} // namespace accords

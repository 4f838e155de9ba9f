// SPDX-License-Identifier: GPL-3.0-or-later
// "Choix des accords…": the 40 chord types as the answer grid shows them, a box per cell, to ask only those chosen.
#include "ui/full/ChordSetDialog.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/ChordTypeNames.h"
#include "trainer/FullSettings.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace accords {

namespace {

// The menu's families: their entries' texts and how many types each asks.
struct Family {
    // UTF-8, as the button's text is read with QString::fromUtf8.
    const char *text;
    // A family is the types 1 to this number, so it contains the families before it: 12 means the
    // first 8 and types 9 to 12.
    int chordTypeCount;
};
// The order matters: entry i becomes the button "family" i + 1, which familyButton() finds by
// category. The number of entries must not exceed the six places of m_familyButtons.
constexpr Family Families[] = {{"Accords parfaits", 8},          {"+ Septièmes de dominante", 12},
                               {"+ Septièmes d'espèces", 24},     {"+ 5te Dim et 7me Dim", 28},
                               {"+ Neuvièmes de dominante", 36},  {"+ Retards et divers", 40}};

// The inside of a piece of the grid's row `gridRow`, between its rules.
QPixmap gridPiece(const QImage &grid, int left, int width, int gridRow)
{
    // The + 1 and - 1 leave out the rules: row 1 starts at y 1, row 2 at RowHeight + 1, and both
    // are RowHeight - 1 high.
    return QPixmap::fromImage(grid.copy(left, RowHeight * (gridRow - 1) + 1, width, RowHeight - 1));
}

} // namespace

// Builds the grid of boxes, the family buttons and the bottom line, and checks the opening types
// last: checking a box runs updateOk(), which needs the hint, the OK button and all the cells to
// exist.
ChordSetDialog::ChordSetDialog(const std::vector<int> &chosen, int chordTypeCount, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ChordSetDialog"));
    setWindowTitle(QStringLiteral("Choix des accords"));
    // Drawn once; the icons below are pieces copied out of this one image.
    const QImage grid = drawAnswerGridPicture().convertToFormat(QImage::Format_RGB32);

    auto *cells = new QGridLayout;
    cells->setHorizontalSpacing(10);
    cells->setVerticalSpacing(2);
    for (int gridRow = 1; gridRow <= GridRows; ++gridRow) {
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("row%1").arg(gridRow));
        row->setIcon(gridPiece(grid, 0, GridLeft - 1, gridRow));
        row->setIconSize(QSize(GridLeft - 1, RowHeight - 1));
        row->setFlat(true);
        row->setToolTip(QStringLiteral("Toute la ligne"));
        row->setAccessibleName(QString::fromStdString(gridRowTitle(gridRow)));
        // gridRow is captured by value, since the loop variable is gone when the click comes.
        connect(row, &QPushButton::clicked, this, [this, gridRow] { toggleRow(gridRow); });
        m_rowButtons[static_cast<std::size_t>(gridRow - 1)] = row;
        cells->addWidget(row, gridRow - 1, 0);
        for (int column = 0; column < GridColumns; ++column) {
            // Types are numbered along the rows from 1: with 4 columns, row 3 and column 1 give 2
            // * 4 + 1 + 1 = 10.
            const int type = (gridRow - 1) * GridColumns + column + 1;
            auto *box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("cell%1").arg(type));
            box->setIcon(gridPiece(grid, GridLeft + CellWidth * column + 1, CellWidth - 1, gridRow));
            box->setIconSize(QSize(CellWidth - 1, RowHeight - 1));
            box->setAccessibleName(QString::fromStdString(chordTypeName(type)));
            box->setToolTip(QString::fromStdString(chordTypeName(type)));
            // toggled, unlike clicked, also fires when the code changes a box, so the row and
            // family buttons refresh OK through it too.
            connect(box, &QCheckBox::toggled, this, [this] { updateOk(); });
            m_cells[static_cast<std::size_t>(type - 1)] = box;
            // Layout column 0 holds the row's button, so the boxes start at 1.
            cells->addWidget(box, gridRow - 1, column + 1);
        }
    }

    auto *families = new QHBoxLayout;
    families->addWidget(new QLabel(QStringLiteral("Familles :"), this));
    for (std::size_t i = 0; i < std::size(Families); ++i) {
        auto *button = new QPushButton(QString::fromUtf8(Families[i].text), this);
        button->setObjectName(QStringLiteral("family%1").arg(i + 1));
        const int count = Families[i].chordTypeCount;
        connect(button, &QPushButton::clicked, this, [this, count] { chooseFamily(count); });
        m_familyButtons[i] = button;
        families->addWidget(button);
    }
    families->addStretch();

    m_hint = new QLabel(QStringLiteral("Choisissez au moins deux accords."), this);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hint);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(families);
    layout->addLayout(cells);
    layout->addLayout(buttons);

    if (chosen.empty()) {
        chooseFamily(chordTypeCount);
    } else {
        for (const int type : chosen) {
            // cell() indexes its array unchecked, so a number outside the table is passed over
            // here.
            if (type >= 1 && type <= ChordTypeTotal)
                cell(type)->setChecked(true);
        }
    }
    // Needed when nothing got checked: no box has changed, so no signal has refreshed OK and the
    // hint yet.
    updateOk();
}

std::vector<int> ChordSetDialog::chosen() const
{
    std::vector<int> types;
    for (int type = 1; type <= ChordTypeTotal; ++type) {
        if (cell(type)->isChecked())
            types.push_back(type);
    }
    return types;
}

// Clears the row only if it was wholly checked; a row with 1 to all but one of its boxes checked
// is completed first, and a second press clears it.
void ChordSetDialog::toggleRow(int gridRow)
{
    const int first = (gridRow - 1) * GridColumns + 1;
    bool all = true;
    for (int type = first; type < first + GridColumns; ++type)
        all = all && cell(type)->isChecked();
    for (int type = first; type < first + GridColumns; ++type)
        cell(type)->setChecked(!all);
}

void ChordSetDialog::chooseFamily(int chordTypeCount)
{
    // Also unchecks the types above the count, so going from 24 to 8 clears 9 to 24 and drops any
    // personal choice.
    for (int type = 1; type <= ChordTypeTotal; ++type)
        cell(type)->setChecked(type <= chordTypeCount);
}

// Runs once per box that changes, so during a row or family change it may pass through states that
// don't last; the last change leaves the right one.
void ChordSetDialog::updateOk()
{
    const bool enough = static_cast<int>(chosen().size()) >= MinimumChordSet;
    m_okButton->setEnabled(enough);
    m_hint->setVisible(!enough);
}

} // namespace accords

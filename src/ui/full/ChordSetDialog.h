// SPDX-License-Identifier: GPL-3.0-or-later
// "Choix des accords…": the 40 chord types as the answer grid shows them, a box per cell, to ask only those chosen.
#pragma once

#include "theory/ChordTable.h"
#include "trainer/SeriesSettings.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace accords {

// A box per cell of the grid, showing the cell as the grid draws it; each row's title, as the
// grid draws it, is a button that checks or clears its whole row; a button per family of the
// menu checks exactly that family's types. "OK" is refused below MinimumChordSet types.
class ChordSetDialog : public QDialog {
    Q_OBJECT
public:
    // chosen: the types checked at opening (none: the category's types, 1..chordTypeCount).
    ChordSetDialog(const std::vector<int> &chosen, int chordTypeCount, QWidget *parent = nullptr);

    // The types checked, in increasing order.
    std::vector<int> chosen() const;

    QCheckBox *cell(int chordType) const { return m_cells[static_cast<std::size_t>(chordType - 1)]; }
    QPushButton *rowButton(int gridRow) const { return m_rowButtons[static_cast<std::size_t>(gridRow - 1)]; }
    QPushButton *familyButton(Category family) const
    {
        return m_familyButtons[static_cast<std::size_t>(categoryNumber(family) - 1)];
    }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void toggleRow(int gridRow);
    void chooseFamily(int chordTypeCount);
    void updateOk();

    std::array<QCheckBox *, 40> m_cells{};
    std::array<QPushButton *, 10> m_rowButtons{};
    std::array<QPushButton *, 6> m_familyButtons{};
    QLabel *m_hint = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace accords

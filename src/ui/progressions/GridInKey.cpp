// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/GridInKey.h"

#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace accords {

// Works out what the answer grid's cells read in a key and puts it on the picture.
// gridFiguresOnDegree leaves a text empty where it equals figureText, and the other two methods
// take empty as the grid's own figure. show keeps the set in m_shown, from which both the drawing
// and figure read.
GridFigures gridFiguresOnDegree(const Key &key, int degree)
{
    GridFigures figures;
    for (int cell = 1; cell <= static_cast<int>(figures.size()); ++cell) {
        std::string inKey = gridFigureInKey(key, degree, cell);
        if (inKey != figureText(cell))
            figures[static_cast<std::size_t>(cell - 1)] = std::move(inKey);
    }
    return figures;
}

void GridInKey::show(const GridFigures &figures)
{
    if (figures == m_shown)
        return;
    // Stored before drawing, as the callback below takes its texts from m_shown.
    m_shown = figures;
    // What the screen reader says of each cell (AnswerGridAccessible).
    QStringList named;
    for (const std::string &figure : figures)
        named << QString::fromStdString(figure);
    m_grid.setProperty("cellFigures", named);
    const bool own = std::all_of(figures.begin(), figures.end(), [](const std::string &f) { return f.empty(); });
    m_grid.setPicture(own ? drawAnswerGridPicture() : renderAnswerGridPicture([this](int cell) {
        return m_shown[static_cast<std::size_t>(cell - 1)];
    }));
}

std::string GridInKey::figure(int cell) const
{
    // at() throws std::out_of_range for a cell outside 1 .. 40.
    const std::string &shown = m_shown.at(static_cast<std::size_t>(cell - 1));
    return shown.empty() ? figureText(cell) : shown;
}

} // namespace accords

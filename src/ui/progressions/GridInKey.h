// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises' answer grid showing each cell's figure in the key: what its chord type is written on the degree chosen.
#pragma once

#include <array>
#include <string>

namespace accords {

class PictureBox;

// The figures shown in the grid's 40 cells, in figureText's form; an empty text shows the
// grid's own figure for that cell. The picture is drawn again only when the figures change,
// and an all-empty set shows the grid's stored picture.
using GridFigures = std::array<std::string, 40>;

class Key;

// The figures of every cell on degree (1 .. 7) in key (gridFigureInKey), empty where they are
// the grid's own.
GridFigures gridFiguresOnDegree(const Key &key, int degree);

class GridInKey {
public:
    explicit GridInKey(PictureBox &grid) : m_grid(grid) {}

    void show(const GridFigures &figures);
    // What cell (1 .. 40) shows: its figure in the key, else the grid's own (figureText).
    std::string figure(int cell) const;

private:
    PictureBox &m_grid;
    GridFigures m_shown{};
};

} // namespace accords

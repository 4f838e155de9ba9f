// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace accords {

// Names of the chord types (1 .. 40) as the answer grid shows them, UTF-8.

// The title of grid row `row` (1 .. 10), with its species ("1 esp.") for rows 3 to 6.
std::string gridRowTitle(int row);

// The title as the grid's picture draws it in one piece: rows 3 to 6 draw their species
// apart, at places of their own.
std::string gridRowTitleAsDrawn(int row);

// The figures of chordType's cell from top to bottom, a blank between two: "6 4", "7 +",
// "+6 5" ("(+)" drawn as "+"), a slashed figure followed by "/" ("6 5/").
std::string figureText(int chordType);

// "Accord Parfait Majeur — 6 4": the row's title and the cell's figures.
std::string chordTypeName(int chordType);

// The figures and the family in a few words, for sentences: "6 4 du majeur".
std::string chordTypeShortName(int chordType);

} // namespace accords

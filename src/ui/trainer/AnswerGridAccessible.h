// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// Makes the answer grid readable by screen readers: the grid is a list with one item per
// cell in play, named by its row's title and its figures ("Accord Parfait Majeur, 6 4"),
// focused when framed, selected when it shows the answer. Installed once for the program;
// pictures without an AnswerGridKeyboard keep Qt's own interface.
void installAnswerGridAccessibility();

} // namespace accords

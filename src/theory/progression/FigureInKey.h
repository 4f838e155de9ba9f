// SPDX-License-Identifier: GPL-3.0-or-later
// A chord's French figures as written in its key: what the slot, the staff, the history and the
// grids show.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/Key.h"

#include <string>

namespace accords {

// The figures of chord in key from top to bottom, in figureText's form (a blank between two,
// "+" before a figure that is the leading tone, "/" after a slashed one), as a French teacher
// writes them:
// - the "+" stands only where that interval above the bass is the key's leading tone, or a
//   secondary dominant's own; a first inversion whose sixth loses its "+" is written "6"
//   (II6 in minor: "6", not "+6 3");
// - a chord without a seventh whose third departs from the key signature shows that third's
//   accidental: alone for the root position (V in la mineur "♯", in fa mineur "♮", in sol♯
//   mineur "𝄪"), before the 6 of the second inversion ("♯6 4"), nothing in the first, where the
//   bass carries it. The dominant seventh and its inversions keep their "+" ("7 +", "6 5/",
//   "+6", "+4"), which says the same.
// The signs are UTF-8: "𝄫" "♭" "♮" "♯" "𝄪". The answer stays the grid's cell of chord.chordType;
// only the figure shown follows the key.
std::string figureTextInKey(const Key &key, const ChordInKey &chord);

// The figure the grid's cell chordType (1 .. 40) takes on degree (1 .. 7) in key, for a grid
// that shows, once a degree is chosen, each cell as it would be written: figureTextInKey of
// that chord, the grid's own figure for a type that is no stack of thirds.
std::string gridFigureInKey(const Key &key, int degree, int chordType);

// The figure of chord in its mode, for what counts chords of every key together (the
// statistics): written in do majeur or la mineur, the keys without a signature, so that V in
// minor shows "♯".
std::string figureTextInMode(Mode mode, const ChordInKey &chord);

// The accidental sign of a written accidental (-2 .. 2): "𝄫", "♭", "♮", "♯", "𝄪".
const char *accidentalSign(int accidental);

} // namespace accords

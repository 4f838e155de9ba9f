// SPDX-License-Identifier: GPL-3.0-or-later
// A chord's French figures as written in its key: what the slot, the staff and the history show.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/Key.h"

#include <string>

namespace accords {

// The figures of chord in key from top to bottom, in figureText's form (a blank between two,
// "+" before a figure that is the leading tone, "/" after a slashed one): the "+" stands only
// where that interval above the bass is the key's leading tone, or a secondary dominant's own.
// A first inversion whose sixth loses its "+" is written "6" (II6 in minor: "6", not "+6 3").
// The answer stays the grid's cell of chord.chordType; only the figure shown follows the key.
std::string figureTextInKey(const Key &key, const ChordInKey &chord);

} // namespace accords

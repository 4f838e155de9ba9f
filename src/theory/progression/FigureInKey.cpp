// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/FigureInKey.h"

#include "theory/ChordTypeNames.h"

namespace accords {

std::string figureTextInKey(const Key &, const ChordInKey &chord)
{
    return figureText(chord.chordType);
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// Notes as a dictation writes them: their pitch, their spelling in a key, their French names.
#pragma once

#include "theory/progression/Key.h"
#include "theory/progression/NoteSpelling.h"

#include <string>

namespace accords {

// The MIDI note that written sounds: C4 is 60, B♯3 is 60 too.
int pitchOf(const WrittenNote &written);

// How pitch is best written in key: on its degree's letter when it is a note of the key's
// scale (the harmonic minor's raised seventh included: F𝄪 in G♯ minor), else a natural, else
// a sharp when `upwards` (a note raised, or a sharp key) or a flat.
WrittenNote spellPitch(const Key &key, int pitch, bool upwards);

// "do", "ré", ... "si" for letters 0 .. 6.
const char *frenchLetterName(int letter);

// "fa dièse 4", "si bémol 2", "do 5", "fa double dièse 3": what a screen reader says.
std::string frenchNoteName(const WrittenNote &written);

// The name as read against key's signature: a natural the signature does not give is said
// ("fa bécarre 2" in sol dièse mineur), every other accidental as frenchNoteName says it.
std::string frenchNoteNameInKey(const Key &key, const WrittenNote &written);

// "mi 2", "sol 5": the name shown beside a range.
std::string frenchPitchName(const Key &key, int pitch);

} // namespace accords

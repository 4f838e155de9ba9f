// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace accords {

// The chord catalogue: 40 chord types of six lines each, in their fixed order.
// Line 6 (k - 1) is the figure label of chord type k (1 .. 40), lines 6 (k - 1) + 1 to
// 6 (k - 1) + 5 its voicings 1 to 5. A voicing is a run of two-digit semitone offsets above an
// implied bass, strictly ascending ("0407" is a major third and a fifth).
inline constexpr int ChordTypeTotal = 40;
inline constexpr int VoicingsPerChordType = 5;
inline constexpr int ChordTableLines = ChordTypeTotal * (VoicingsPerChordType + 1);

extern const std::array<std::string_view, ChordTableLines> ChordTable;

// Voicing voicingNumber (1 .. 5) of chordType (1 .. 40).
std::string_view chordVoicing(int chordType, int voicingNumber);

// The figured-bass label of chordType (1 .. 40), as its cell reads from top to bottom.
std::string_view figureLabel(int chordType);

} // namespace accords

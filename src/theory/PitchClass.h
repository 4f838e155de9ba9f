// SPDX-License-Identifier: GPL-3.0-or-later
// Pitch classes, the one definition: a note's pitch class (0 = do .. 11 = si) and a set of
// them, bit p for pitch class p. Every part that reasons on pitch classes uses these.
#pragma once

#include <cstdint>

namespace accords {

// The pitch class of a MIDI note number or of any interval in semitones, negative ones too.
inline constexpr int pitchClassOf(int note)
{
    return ((note % 12) + 12) % 12;
}

using PitchClassSet = std::uint16_t;

inline constexpr bool hasPitchClass(PitchClassSet set, int pitchClass)
{
    return (set >> pitchClassOf(pitchClass)) & 1U;
}

inline constexpr PitchClassSet withPitchClass(PitchClassSet set, int pitchClass)
{
    return static_cast<PitchClassSet>(set | (1U << pitchClassOf(pitchClass)));
}

} // namespace accords

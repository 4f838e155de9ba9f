// SPDX-License-Identifier: GPL-3.0-or-later
// The four voices of a chord and their ranges, as a harmony class writes them.
#pragma once

#include <array>

namespace accords {

enum Voice : int { Bass = 0, Tenor = 1, Alto = 2, Soprano = 3 };
inline constexpr int VoiceCount = 4;

// MIDI notes, bass first: bass, tenor, alto, soprano.
using FourVoices = std::array<int, VoiceCount>;

struct VoiceRange {
    int lowest;
    int highest;
};

// E2-D4, C3-G4, G3-D5, C4-G5.
inline constexpr std::array<VoiceRange, VoiceCount> VoiceRanges = {{{40, 62}, {48, 67}, {55, 74}, {60, 79}}};

// The widest gap allowed between soprano and alto, and between alto and tenor.
inline constexpr int WidestUpperSpacing = 12;

} // namespace accords

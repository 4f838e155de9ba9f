// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace accords {

class RandomSource;

// Accepted range of the notes of a question's chord (MIDI note numbers). The bass is drawn
// from LowestBassDraw: a draw of 45 is thrown away, so the accepted bass starts at 46.
inline constexpr int LowestBassDraw = 45;
inline constexpr int HighestBass = 64;
inline constexpr int LowestNote = 46;
inline constexpr int HighestNote = 87;

// How many of a chord type's voicings a question draws from. The numbers are
// TrainerState::PositionMode and are kept in files.
enum class VoicingWidth { Close = 1, Medium = 2, Wide = 3 };
inline constexpr int VoicingWidthCount = 3;

// The numbers that TrainerState::PositionMode and the files hold, and back (Close for a
// number that is no width).
inline constexpr int positionModeOf(VoicingWidth width)
{
    return static_cast<int>(width);
}
inline constexpr VoicingWidth voicingWidthOf(int positionMode)
{
    return positionMode >= 1 && positionMode <= VoicingWidthCount ? static_cast<VoicingWidth>(positionMode)
                                                                   : VoicingWidth::Close;
}

// How many of a chord type's first voicings a width (réduites, moyennes, larges) lets a
// question draw from: 1, 3 or 5.
int voicingChoices(VoicingWidth width);

// A voicing number, uniform over 1 .. voicingChoices(width).
int drawVoicingNumber(VoicingWidth width, RandomSource &random);

// The chord's MIDI notes over bass: the bass, then bass + each offset of the voicing.
std::vector<int> chordNotesOf(std::string_view voicing, int bass);

// The chord-notes string of notes from 10 to 99: two digits a note, in their order.
std::string chordNotesText(const std::vector<int> &notes);

// The chord-notes string (two digits a note, bass first) for a bass drawn again and again from
// 45 .. 64 until it is at least 46 and the top note at most 87.
std::string drawChordNotes(std::string_view voicing, RandomSource &random);

} // namespace accords

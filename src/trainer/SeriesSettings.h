// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of a series, defined once: the chord family (with its chord-type count and its
// wordings), the voicing width and the playing style. The instrument is a General MIDI program
// numbered 1 .. 128 everywhere (midi/OutputPort.h's Instrument); only the MIDI message and
// the history's column carry it from 0.
#pragma once

#include <string_view>
#include <vector>

namespace accords {

// The six chord families, each adding rows of the grid to the one before. The numbers are
// TrainerState::Category and are kept in files (results, history, settings).
enum class Family { Triads = 1, DominantSevenths, SpeciesSevenths, DiminishedSevenths, DominantNinths, Everything };
inline constexpr int FamilyCount = 6;
// The full trainer's "Choix des accords…": a personal set of chord types, asked as a category
// of its own (record line ", Choix personnel").
inline constexpr int PersonalCategory = 7;
// The full trainer's "Séance du jour": the day's cells across the rows, asked as a category of
// its own (record line ", Séance du jour"), its types in chordSet as for a personal set.
inline constexpr int DaySessionCategory = 8;

struct FamilyWording {
    int chordTypeCount;          // the family plays the chord types 1 .. chordTypeCount
    std::string_view menuText;   // the settings menu's entry
    std::string_view recordText; // the results file's record line, after ", "
};
// For a family number 1 .. 6, the personal set (7) and the day session (8) (chordTypeCount 0:
// their own); the first
// family for any other number.
const FamilyWording &familyWording(int category);

// How many of a chord type's voicings a question draws from. The numbers are
// TrainerState::PositionMode and are kept in files.
enum class VoicingWidth { Close = 1, Medium = 2, Wide = 3 };
inline constexpr int VoicingWidthCount = 3;

struct VoicingWidthWording {
    std::string_view menuText;  // "Positions réduites": the menu entry and the record line
    std::string_view labelText; // " Positions réduites ": the window's label, a blank each side
    std::string_view shortText; // "réduites": the statistics and the CSV
};
const VoicingWidthWording &voicingWidthWording(int positionMode);

const VoicingWidthWording &voicingWidthWording(VoicingWidth width);

enum class PlayingStyle { Arpeggiated, Block };
// " Accords arpégés " / " Accords plaqués ": the window's label.
std::string_view playingStyleLabel(bool arpeggiated);
std::string_view playingStyleLabel(PlayingStyle style);
// "Accords arpégés" / "Accords plaqués": the menu entry and the record line.
std::string_view playingStyleText(bool arpeggiated);

// TrainerState keeps the width and the style as the numbers and the flag that files hold.
inline constexpr int positionModeOf(VoicingWidth width)
{
    return static_cast<int>(width);
}
inline constexpr VoicingWidth voicingWidthOf(int positionMode)
{
    return positionMode >= 1 && positionMode <= VoicingWidthCount ? static_cast<VoicingWidth>(positionMode)
                                                                   : VoicingWidth::Close;
}
inline constexpr PlayingStyle playingStyleOf(bool arpeggiated)
{
    return arpeggiated ? PlayingStyle::Arpeggiated : PlayingStyle::Block;
}

// What a series is played with. The defaults are those of a run without options.
struct SeriesSettings {
    int category = 1; // a Family, 1 .. 6, PersonalCategory or DaySessionCategory
    VoicingWidth width = VoicingWidth::Close;
    PlayingStyle style = PlayingStyle::Arpeggiated;
    std::vector<int> chordSet{}; // PersonalCategory, DaySessionCategory: the types asked, in increasing order

    // The grid's rows in play: the family's types, or for a personal set every row down to
    // the one of its last type.
    int chordTypeCount() const;
    int positionMode() const { return positionModeOf(width); }
    bool arpeggiated() const { return style == PlayingStyle::Arpeggiated; }
    bool operator==(const SeriesSettings &) const = default;
};

} // namespace accords

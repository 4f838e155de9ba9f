// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of a series, defined once: the chord family (with its chord-type count and its
// wordings), the voicing width and the playing style. The instrument is a General MIDI program
// numbered 1 .. 128 everywhere (midi/OutputPort.h's Instrument); only the MIDI message and
// the history's column carry it from 0.
#pragma once

#include "theory/Voicing.h"

#include <string_view>
#include <vector>

namespace accords {

// What a series asks: one of the six chord families (Triads .. Everything), each adding rows
// of the grid to the one before; the full trainer's "Choix des accords…", a personal set of
// chord types (record line ", Choix personnel"); or its "Séance du jour", the day's cells
// across the rows (record line ", Séance du jour"), its types in chordSet as for a personal
// set. The numbers are TrainerState::Category and are kept in files (results, history,
// settings) as they are.
enum class Category {
    Triads = 1,
    DominantSevenths,
    SpeciesSevenths,
    DiminishedSevenths,
    DominantNinths,
    Everything,
    Personal,
    DaySession,
};
inline constexpr int FamilyCount = 6;
// The numbers that TrainerState::Category and the files hold, and back (Triads for a number
// that is no category).
inline constexpr int categoryNumber(Category category)
{
    return static_cast<int>(category);
}
inline constexpr Category categoryOf(int number)
{
    return number >= 1 && number <= categoryNumber(Category::DaySession) ? static_cast<Category>(number)
                                                                         : Category::Triads;
}
inline constexpr int PersonalCategory = categoryNumber(Category::Personal);
inline constexpr int DaySessionCategory = categoryNumber(Category::DaySession);

struct FamilyWording {
    int chordTypeCount;          // the family plays the chord types 1 .. chordTypeCount
    std::string_view menuText;   // the settings menu's entry
    std::string_view recordText; // the results file's record line, after ", "
};
// For a family, the personal set and the day session (chordTypeCount 0: their own).
const FamilyWording &familyWording(Category category);

struct VoicingWidthWording {
    std::string_view menuText;  // "Positions réduites": the menu entry and the record line
    std::string_view labelText; // " Positions réduites ": the window's label, a blank each side
    std::string_view shortText; // "réduites": the statistics and the CSV
};
const VoicingWidthWording &voicingWidthWording(VoicingWidth width);

enum class PlayingStyle { Arpeggiated, Block };
// " Accords arpégés " / " Accords plaqués ": the window's label.
std::string_view playingStyleLabel(bool arpeggiated);
std::string_view playingStyleLabel(PlayingStyle style);
// "Accords arpégés" / "Accords plaqués": the menu entry and the record line.
std::string_view playingStyleText(bool arpeggiated);

// TrainerState keeps the style as the flag that files hold (the width as its number:
// theory/Voicing.h).
inline constexpr PlayingStyle playingStyleOf(bool arpeggiated)
{
    return arpeggiated ? PlayingStyle::Arpeggiated : PlayingStyle::Block;
}

// What a series is played with. The defaults are those of a run without options.
struct SeriesSettings {
    Category category = Category::Triads;
    VoicingWidth width = VoicingWidth::Close;
    PlayingStyle style = PlayingStyle::Arpeggiated;
    std::vector<int> chordSet{}; // Category::Personal, Category::DaySession: the types asked, in increasing order

    // The grid's rows in play: the family's types, or for a personal set every row down to
    // the one of its last type.
    int chordTypeCount() const;
    int positionMode() const { return positionModeOf(width); }
    bool arpeggiated() const { return style == PlayingStyle::Arpeggiated; }
    bool operator==(const SeriesSettings &) const = default;
};

} // namespace accords

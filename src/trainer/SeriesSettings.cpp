// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/SeriesSettings.h"

#include <algorithm>
#include <array>

namespace accords {

namespace {

// The record line words the families apart from the menu: that is how the results file has
// always named them.
constexpr std::array<FamilyWording, FamilyCount> Families{{
    {8, "Accords parfaits", "Accords parfaits"},
    {12, "+ Septièmes de dominante", "+ 7mes de dominante"},
    {24, "+ Septièmes d'espèces", "+ 7mes d'espèces"},
    {28, "+ 5te Dim et 7me Dim", "+ 5te Dim et 7me Dim"},
    {36, "+ Neuvièmes de dominante", "+ 9mes de dominante"},
    {40, "+ Retards et divers", "+ retards et divers"},
}};

// Indexed by position mode less one, so the entries must stay in the order of the mode numbers.
constexpr std::array<VoicingWidthWording, VoicingWidthCount> Widths{{
    {"Positions réduites", " Positions réduites ", "réduites"},
    {"Positions moyennes", " Positions moyennes ", "moyennes"},
    {"Positions larges", " Positions larges ", "larges"},
}};

} // namespace

// The count 0 means no fixed range of types: the chord set decides.
constexpr FamilyWording Personal{0, "Choix des accords…", "Choix personnel"};
constexpr FamilyWording DaySession{0, "Séance du jour", "Séance du jour"};

const FamilyWording &familyWording(Category category)
{
    if (category == Category::Personal)
        return Personal;
    if (category == Category::DaySession)
        return DaySession;
    const int family = categoryNumber(category);
    // Families 1 to 6 map to indexes 0 to 5; any other number falls back to the first entry
    // instead of reading outside the array.
    return Families[family >= 1 && family <= FamilyCount ? static_cast<std::size_t>(family - 1) : 0];
}

// A personal set or day session with an empty chord set takes the wording's count, 0.
int SeriesSettings::chordTypeCount() const
{
    if ((category != Category::Personal && category != Category::DaySession) || chordSet.empty())
        return familyWording(category).chordTypeCount;
    const int last = *std::max_element(chordSet.begin(), chordSet.end());
    // Rounds up to a whole row of four cells: a last type of 7 gives 10 / 4 * 4 = 8, 8 stays 8,
    // and 9 gives 12.
    return (last + 3) / 4 * 4;
}

const VoicingWidthWording &voicingWidthWording(VoicingWidth width)
{
    const int mode = positionModeOf(width);
    // The same guard as for the families: an unknown mode shows the first width's wording.
    return Widths[mode >= 1 && mode <= VoicingWidthCount ? static_cast<std::size_t>(mode - 1) : 0];
}

std::string_view playingStyleLabel(PlayingStyle style)
{
    // The comparison yields a bool, which picks the other overload; passing the style itself would
    // recurse without end.
    return playingStyleLabel(style == PlayingStyle::Arpeggiated);
}

std::string_view playingStyleLabel(bool arpeggiated)
{
    return arpeggiated ? " Accords arpégés " : " Accords plaqués ";
}

std::string_view playingStyleText(bool arpeggiated)
{
    return arpeggiated ? "Accords arpégés" : "Accords plaqués";
}

} // namespace accords

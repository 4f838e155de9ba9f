// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/RecordLine.h"

#include "base/DateTimeText.h"
#include "base/RealText.h"
#include "trainer/Score.h"
#include "trainer/SeriesSettings.h"

namespace accords {

namespace {

// The log words the families its own way (FamilyWording::recordText).
std::string categoryText(int category)
{
    // Only 1 to FamilyCount and the two special categories reach categoryOf; for any other number
    // the field is left out, comma included.
    if ((category < 1 || category > FamilyCount) && category != PersonalCategory && category != DaySessionCategory)
        return "";
    return ", " + std::string(familyWording(categoryOf(category)).recordText);
}

// Brings its own leading comma, as categoryText does, so an empty result leaves no stray separator
// in the line. With a positionMode of 0, the playing style follows the category directly.
std::string positionText(int positionMode)
{
    if (positionMode < 1 || positionMode > VoicingWidthCount)
        return "";
    return ", " + std::string(voicingWidthWording(voicingWidthOf(positionMode)).menuText);
}

} // namespace

// Builds the line by appending fields in a fixed order; `settings` shapes the date and the decimal
// separator, while the French labels stay the same.
std::string recordLine(const TrainerState &state, const LocalDateTime &time, const RegionalSettings &settings)
{
    std::string line = dateTimeText(time, settings);
    line += " Reconnaissance auditive d'accords ";
    line += categoryText(state.Category);
    line += positionText(state.PositionMode);
    line += ", " + std::string(playingStyleText(state.Arpeggiated));
    line += ", Questions: " + std::to_string(state.QuestionCount);
    line += ", Justes: " + std::to_string(state.CorrectCount);
    line += ", Fausses: " + std::to_string(state.WrongCount);
    line += ", Abandons: " + std::to_string(state.AbandonCount);

    // Callers never log an empty series; a zero divisor would give no number.
    line += ", Rapidité: " + RealText(meanReflectionSeconds(state), 4, settings.decimalSeparator) + " sec.";

    // The match is exact: a mark merely close to NoMark is still written as a number.
    if (static_cast<double>(state.Mark) == NoMark)
        line += ", Pas de notation";
    else
        line += ", Note: " + RealText(state.Mark, 5, settings.decimalSeparator);
    // The text carries no line end, since ResultsLog::append adds CR LF after converting to
    // Windows-1252.
    return line;
}

} // namespace accords

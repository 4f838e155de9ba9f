// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/RecordLine.h"

#include "base/DateTimeText.h"
#include "base/RealText.h"

namespace accords {

namespace {

// These texts belong to the log; the menu and the window word the settings differently.
const char *categoryText(int category)
{
    switch (category) {
    case 1: return ", Accords parfaits";
    case 2: return ", + 7mes de dominante";
    case 3: return ", + 7mes d'espèces";
    case 4: return ", + 5te Dim et 7me Dim";
    case 5: return ", + 9mes de dominante";
    case 6: return ", + retards et divers";
    default: return "";
    }
}

const char *positionText(int positionMode)
{
    switch (positionMode) {
    case 1: return ", Positions réduites";
    case 2: return ", Positions moyennes";
    case 3: return ", Positions larges";
    default: return "";
    }
}

} // namespace

std::string recordLine(const TrainerState &state, const LocalDateTime &time, const RegionalSettings &settings)
{
    std::string line = dateTimeText(time, settings);
    line += " Reconnaissance auditive d'accords ";
    line += categoryText(state.Category);
    line += positionText(state.PositionMode);
    line += state.Arpeggiated ? ", Accords arpégés" : ", Accords plaqués";
    line += ", Questions: " + std::to_string(state.QuestionCount);
    line += ", Justes: " + std::to_string(state.CorrectCount);
    line += ", Fausses: " + std::to_string(state.WrongCount);
    line += ", Abandons: " + std::to_string(state.AbandonCount);

    // Mean reflection time in seconds; a pending question counts in the divisor only.
    // Callers never log an empty series, and a zero divisor would give no number.
    const double meanReflection =
        state.QuestionCount > 0 ? static_cast<double>(state.TotalReflection) / state.QuestionCount : 0.0;
    line += ", Rapidité: " + RealText(meanReflection, 4, settings.decimalSeparator) + " sec.";

    if (static_cast<double>(state.Mark) == NoMark)
        line += ", Pas de notation";
    else
        line += ", Note: " + RealText(state.Mark, 5, settings.decimalSeparator);
    return line;
}

} // namespace accords

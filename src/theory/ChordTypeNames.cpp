// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordTypeNames.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"

#include <array>
#include <cassert>

namespace accords {

namespace {

// Composes the French names of chord types from two sources: the type's number gives its grid row,
// and so its title or family words, while its label in the chord table gives the figures. The long
// name joins row title and figures; the short one puts the figures before the family. Type 28, for
// instance, falls in row 27 / 4 + 1 = 7.
int rowOf(int chordType)
{
    return (chordType - 1) / GridColumns + 1;
}

const char *familyWords(int chordType)
{
    static const std::array<const char *, GridRows> rows = {
        "du majeur",
        "du mineur",
        "de la 7e de dominante",
        "de la 7e mineure",
        "de la 7e et 5te diminuée",
        "de la 7e majeure",
        "", // two families: below
        "de la 9e majeure de dominante",
        "de la 9e mineure de dominante",
        "des retards et divers",
    };
    // Row 7 holds types 25 to 28; its last cell has a family of its own, so the row number alone
    // cannot decide.
    if (rowOf(chordType) == 7)
        return chordType == 28 ? "de la 7e diminuée" : "de la 5te diminuée";
    return rows[static_cast<std::size_t>(rowOf(chordType) - 1)];
}

} // namespace

std::string gridRowTitleAsDrawn(int row)
{
    static const std::array<const char *, GridRows> titles = {
        "Accord Parfait Majeur",
        "Accord Parfait mineur",
        "Accord de Septième de Dominante",
        "Accord de Septième mineure",
        "Accord de 7 me et 5 te diminuée",
        "Accord de Septième Majeure",
        "Accords de 5 te dim. et de 7 me dim.",
        "Accord de 9 me Majeure de Dominante",
        "Accord de 9 me mineure de Dominante",
        "Retards et divers accords",
    };
    assert(row >= 1 && row <= GridRows);
    return titles[static_cast<std::size_t>(row - 1)];
}

std::string gridRowTitle(int row)
{
    std::string title = gridRowTitleAsDrawn(row);
    // The species restarts at 1 on row 3: row 6 gets "4 esp.".
    if (row >= 3 && row <= 6)
        title += " " + std::to_string(row - 2) + " esp.";
    return title;
}

std::string figureText(int chordType)
{
    // The label's rules: "+" or "(+)" before a figure belongs to it, a "+" at the end is a
    // figure of its own, "/" after a figure slashes it, "11" is one figure.
    const std::string_view label = figureLabel(chordType);
    std::string text;
    std::size_t i = 0;
    while (i < label.size()) {
        std::string figure;
        // The parentheses are dropped and the sign waits in `figure` for the digit after it.
        if (label.substr(i, 3) == "(+)") {
            figure = "+";
            i += 3;
        } else if (label[i] == '+') {
            ++i;
            // Nothing follows this sign, so it stands alone: "7+" becomes "7 +".
            if (i == label.size()) {
                text += text.empty() ? "+" : " +";
                break;
            }
            figure = "+";
        }
        // "11" must be tried before a single digit, or it would read as "1 1".
        const std::size_t digits = label.substr(i, 2) == "11" ? 2 : 1;
        figure += label.substr(i, digits);
        i += digits;
        // The slash comes after its digit, so it is taken before the figure is added: "65/"
        // becomes "6 5/".
        if (i < label.size() && label[i] == '/') {
            figure += '/';
            ++i;
        }
        if (!text.empty())
            text += ' ';
        text += figure;
    }
    return text;
}

std::string chordTypeName(int chordType)
{
    return gridRowTitle(rowOf(chordType)) + " — " + figureText(chordType);
}

std::string chordTypeShortName(int chordType)
{
    return figureText(chordType) + " " + familyWords(chordType);
}

} // namespace accords

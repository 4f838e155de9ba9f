// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordTypeNames.h"

#include "theory/ChordTable.h"

#include <gtest/gtest.h>

using namespace accords;

// The grid's cells, read top to bottom, and the row titles.
TEST(ChordTypeNames, NameTheCellsAsTheGridDrawsThem)
{
    // The full name is the row title, a dash and the figures, while the short name puts the
    // figures first. Types 27 and 28 share a row title, yet their short names differ: one speaks
    // of the "5te diminuée", the other of the "7e diminuée".
    const struct {
        int chordType;
        const char *figures;
        const char *name;
        const char *shortName;
    } cases[] = {
        {3, "6 4", "Accord Parfait Majeur — 6 4", "6 4 du majeur"},
        {6, "6", "Accord Parfait mineur — 6", "6 du mineur"},
        {9, "7 +", "Accord de Septième de Dominante 1 esp. — 7 +", "7 + de la 7e de dominante"},
        {10, "6 5/", "Accord de Septième de Dominante 1 esp. — 6 5/", "6 5/ de la 7e de dominante"},
        {18, "+6 5", "Accord de 7 me et 5 te diminuée 3 esp. — +6 5", "+6 5 de la 7e et 5te diminuée"},
        {27, "6 +4", "Accords de 5 te dim. et de 7 me dim. — 6 +4", "6 +4 de la 5te diminuée"},
        {28, "7/", "Accords de 5 te dim. et de 7 me dim. — 7/", "7/ de la 7e diminuée"},
        {29, "9 7 +", "Accord de 9 me Majeure de Dominante — 9 7 +", "9 7 + de la 9e majeure de dominante"},
        {34, "7/ 6 5/", "Accord de 9 me mineure de Dominante — 7/ 6 5/", "7/ 6 5/ de la 9e mineure de dominante"},
        {39, "11 +7", "Retards et divers accords — 11 +7", "11 +7 des retards et divers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chordType);
        EXPECT_EQ(figureText(c.chordType), c.figures);
        EXPECT_EQ(chordTypeName(c.chordType), c.name);
        EXPECT_EQ(chordTypeShortName(c.chordType), c.shortName);
    }
}

// Every figure text is its label with blanks between figures and "(+)" drawn as "+".
TEST(ChordTypeNames, EveryFigureTextSpellsItsLabel)
{
    for (int type = 1; type <= ChordTypeTotal; ++type) {
        std::string label(figureLabel(type));
        // rfind from position 0 can match only at the start, so this is a prefix test. "(+)65" of
        // type 18 becomes "+65", which is "+6 5" without its blank.
        if (label.rfind("(+)", 0) == 0)
            label.replace(0, 3, "+");
        std::string joined = figureText(type);
        // Removes every blank, not just the first: "7/ 6 5/" of type 34 must come out as "7/65/".
        std::erase(joined, ' ');
        EXPECT_EQ(joined, label) << type;
    }
}

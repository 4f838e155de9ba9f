// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/ProgressionFormulas.h"

#include "base/RandomSource.h"
#include "theory/AnswerGrid.h"

#include <algorithm>
#include <cassert>

namespace accords {

namespace {

// The chord types by the names a harmony class gives them (the numbers of the chord table).
enum ChordTypeNumber : int {
    // The positions of one quality have consecutive numbers, root position first. The range tests
    // below, such as Dominant7 to Dominant2, depend on that order.
    Major5 = 1, Major6 = 2, Major64 = 3,
    Minor5 = 5, Minor6 = 6, Minor64 = 7,
    Dominant7 = 9, Dominant65 = 10, Dominant43 = 11, Dominant2 = 12,
    MinorSeventh7 = 13, MinorSeventh65 = 14, MinorSeventh43 = 15, MinorSeventh2 = 16,
    HalfDiminished7 = 17, HalfDiminished65 = 18, HalfDiminished43 = 19, HalfDiminished2 = 20,
    MajorSeventh7 = 21, MajorSeventh65 = 22, MajorSeventh43 = 23, MajorSeventh2 = 24,
    Diminished5 = 25, Diminished6 = 26, Diminished64 = 27,
    DiminishedSeventh7 = 28,
};

// Most formulas leave marche out and get links 0, meaning none. Marche{0, 2, 3} covers 2 * 3 = 6
// chords, indexes 0 to 5. The name is only a view, so it must outlive the library, as string
// literals do.
ProgressionFormula major(std::string_view name, int level, std::vector<ChordInKey> chords, Marche marche = {})
{
    // The values follow the order of ProgressionFormula's fields, so a field moved there must move
    // here and in minor() too.
    return {name, level, Mode::Major, std::move(chords), marche};
}

ProgressionFormula minor(std::string_view name, int level, std::vector<ChordInKey> chords)
{
    return {name, level, Mode::Minor, std::move(chords), {}};
}

// A formula's place in this list is the index that Progression keeps and formulasFor returns, so
// inserting, removing or reordering entries shifts the later ones. An entry added at the end is
// still found whatever its level, since the readers test each formula's level instead of relying
// on the order.
std::vector<ProgressionFormula> makeLibrary()
{
    // Each pair is a degree, then a chord type. Two rules hold throughout: a formula has from
    // ShortestFormula to LongestFormula chords, and chordLevel gives each of its chords a level
    // from 1 up to the formula's own.
    return {
        // Level 1, major: I, IV, V and their sixths.
        major("Cadence parfaite", 1, {{1, Major5}, {4, Major5}, {5, Major5}, {1, Major5}}),
        major("Cadence imparfaite", 1, {{1, Major5}, {4, Major5}, {5, Major6}, {1, Major5}}),
        major("Demi-cadence", 1, {{1, Major5}, {4, Major5}, {1, Major6}, {5, Major5}}),
        major("Cadence plagale", 1, {{1, Major5}, {5, Major6}, {1, Major5}, {4, Major5}, {1, Major5}}),
        major("Basse montante", 1, {{1, Major5}, {1, Major6}, {4, Major5}, {5, Major5}, {1, Major5}}),
        major("Quarte et sixte", 1, {{1, Major5}, {4, Major6}, {1, Major6}, {5, Major5}, {1, Major5}}),
        major("Broderie de la dominante", 1,
              {{1, Major5}, {5, Major6}, {1, Major5}, {4, Major6}, {5, Major5}, {1, Major5}}),
        major("Cadence plagale finale", 1,
              {{1, Major6}, {4, Major5}, {5, Major5}, {1, Major5}, {4, Major5}, {1, Major5}}),
        // Level 1, minor.
        minor("Cadence parfaite", 1, {{1, Minor5}, {4, Minor5}, {5, Major5}, {1, Minor5}}),
        minor("Cadence imparfaite", 1, {{1, Minor5}, {4, Minor5}, {5, Major6}, {1, Minor5}}),
        minor("Demi-cadence", 1, {{1, Minor5}, {4, Minor5}, {1, Minor6}, {5, Major5}}),
        minor("Cadence plagale", 1, {{1, Minor5}, {5, Major6}, {1, Minor5}, {4, Minor5}, {1, Minor5}}),
        minor("Basse montante", 1, {{1, Minor5}, {1, Minor6}, {4, Minor5}, {5, Major5}, {1, Minor5}}),
        minor("Sixte de la sous-dominante", 1, {{1, Minor5}, {4, Minor6}, {5, Major5}, {1, Minor5}}),

        // Level 2, major: II, VI, the six-four chords, VII6.
        major("II6, V, I", 2, {{1, Major5}, {2, Minor6}, {5, Major5}, {1, Major5}}),
        major("I, VI, IV, V, I", 2, {{1, Major5}, {6, Minor5}, {4, Major5}, {5, Major5}, {1, Major5}}),
        major("Cadence rompue", 2, {{1, Major5}, {4, Major5}, {5, Major5}, {6, Minor5}}),
        major("Quarte et sixte de cadence", 2,
              {{1, Major5}, {4, Major5}, {1, Major64}, {5, Major5}, {1, Major5}}),
        major("Quarte et sixte de passage", 2,
              {{1, Major5}, {5, Major64}, {1, Major6}, {4, Major5}, {5, Major5}, {1, Major5}}),
        // VII6, the grid's "+6 3": not the «sixte sensible», which French treatises give the V+6.
        major("Quinte diminuée renversée", 2,
              {{1, Major5}, {7, Diminished6}, {1, Major6}, {4, Major5}, {5, Major5}, {1, Major5}}),
        major("Marche de quintes", 2, {{1, Major5}, {6, Minor5}, {2, Minor5}, {5, Major5}, {1, Major5}}),
        major("II6 et quarte et sixte", 2,
              {{1, Major5}, {6, Minor5}, {2, Minor6}, {1, Major64}, {5, Major5}, {1, Major5}}),
        major("Quarte et sixte de broderie", 2, {{1, Major5}, {4, Major64}, {1, Major5}, {5, Major5}, {1, Major5}}),
        major("Longue cadence", 2,
              {{1, Major5}, {2, Minor6}, {5, Major5}, {6, Minor5}, {4, Major5}, {1, Major64}, {5, Major5},
               {1, Major5}}),
        // Level 2, minor.
        minor("II6, V, I", 2, {{1, Minor5}, {2, Diminished6}, {5, Major5}, {1, Minor5}}),
        minor("I, VI, IV, V, I", 2, {{1, Minor5}, {6, Major5}, {4, Minor5}, {5, Major5}, {1, Minor5}}),
        minor("Cadence rompue", 2, {{1, Minor5}, {4, Minor5}, {5, Major5}, {6, Major5}}),
        minor("Quarte et sixte de cadence", 2,
              {{1, Minor5}, {4, Minor5}, {1, Minor64}, {5, Major5}, {1, Minor5}}),
        minor("Quinte diminuée renversée", 2,
              {{1, Minor5}, {7, Diminished6}, {1, Minor6}, {4, Minor5}, {5, Major5}, {1, Minor5}}),
        minor("VI et II6", 2, {{1, Minor5}, {6, Major5}, {2, Diminished6}, {5, Major5}, {1, Minor5}}),
        minor("Quarte et sixte de passage", 2,
              {{1, Minor5}, {5, Major64}, {1, Minor6}, {4, Minor5}, {5, Major5}, {1, Minor5}}),

        // Level 3, major: the dominant seventh in its four positions.
        major("Septième de dominante", 3, {{1, Major5}, {4, Major5}, {5, Dominant7}, {1, Major5}}),
        major("II6, V7, I", 3, {{1, Major5}, {2, Minor6}, {5, Dominant7}, {1, Major5}}),
        major("Sixte et quinte diminuée", 3,
              {{1, Major5}, {5, Dominant65}, {1, Major5}, {5, Dominant43}, {1, Major6}}),
        major("Triton", 3, {{1, Major5}, {5, Dominant2}, {1, Major6}, {4, Major5}, {5, Dominant7}, {1, Major5}}),
        major("Cadence rompue et septième", 3,
              {{1, Major5}, {6, Minor5}, {2, Minor6}, {5, Dominant7}, {6, Minor5}}),
        major("Sixte sensible de passage", 3,
              {{1, Major6}, {5, Dominant43}, {1, Major5}, {4, Major5}, {5, Dominant7}, {1, Major5}}),
        major("Quarte et sixte, septième", 3,
              {{1, Major5}, {2, Minor6}, {1, Major64}, {5, Dominant7}, {1, Major5}}),
        // Level 3, minor.
        minor("Septième de dominante", 3, {{1, Minor5}, {4, Minor5}, {5, Dominant7}, {1, Minor5}}),
        minor("II6, V65, I", 3, {{1, Minor5}, {2, Diminished6}, {5, Dominant65}, {1, Minor5}}),
        // V6/5, V+4, V+6 and V7, each resolved (the key set by the cadence before it).
        minor("Les quatre positions", 3,
              {{5, Dominant65}, {1, Minor5}, {5, Dominant2}, {1, Minor6}, {5, Dominant43}, {1, Minor5},
               {5, Dominant7}, {1, Minor5}}),
        minor("Triton", 3,
              {{1, Minor5}, {5, Dominant2}, {1, Minor6}, {4, Minor5}, {1, Minor64}, {5, Dominant7}, {1, Minor5}}),
        minor("Cadence rompue et septième", 3, {{1, Minor5}, {6, Major5}, {4, Minor5}, {5, Dominant7}, {6, Major5}}),

        // Level 4, major: the seventh on II, VII7, IV7, the secondary dominants.
        major("II65, V7, I", 4, {{1, Major5}, {2, MinorSeventh65}, {5, Dominant7}, {1, Major5}}),
        // A two-chord model (a triad, then a seventh it prepares) repeated twice a step lower,
        // each seventh falling in the next link: I IV7 | VII III7 | VI II7 | V7 I.
        major("Marche de quintes et septièmes", 4,
              {{1, Major5}, {4, MajorSeventh7}, {7, Diminished5}, {3, MinorSeventh7}, {6, Minor5}, {2, MinorSeventh7},
               {5, Dominant7}, {1, Major5}},
              Marche{0, 2, 3}),
        major("II43, V7, I", 4, {{1, Major5}, {2, MinorSeventh43}, {5, Dominant7}, {1, Major5}}),
        major("II2, V65, I", 4, {{1, Major5}, {2, MinorSeventh2}, {5, Dominant65}, {1, Major5}}),
        major("Septième de sensible", 4, {{1, Major6}, {2, Minor6}, {7, HalfDiminished7}, {1, Major5}}),
        major("Septième majeure", 4, {{1, Major5}, {4, MajorSeventh7}, {5, Major5}, {1, Major5}}),
        major("Dominante de la dominante", 4, {{1, Major5}, {2, Dominant7}, {5, Major5}, {1, Major5}}),
        major("Dominante de la dominante, 65", 4,
              {{1, Major5}, {4, Major5}, {2, Dominant65}, {5, Major5}, {1, Major5}}),
        major("Dominante de la sous-dominante", 4,
              {{1, Major5}, {1, Dominant7}, {4, Major5}, {5, Dominant65}, {1, Major5}}),
        major("Dominante de la sous-dominante, +4", 4,
              {{1, Major5}, {1, Dominant2}, {4, Major6}, {5, Dominant7}, {1, Major5}}),
        major("Marche de septièmes", 4,
              {{1, Major5}, {4, MajorSeventh7}, {2, MinorSeventh65}, {5, Dominant7}, {1, Major5}}),
        // Level 4, minor.
        minor("II65, V7, I", 4, {{1, Minor5}, {2, HalfDiminished65}, {5, Dominant7}, {1, Minor5}}),
        // No model repeated: a chain of fifths, named so.
        minor("Quintes descendantes et septièmes", 4,
              {{1, Minor5}, {6, Major5}, {2, HalfDiminished7}, {5, Dominant7}, {1, Minor5}}),
        minor("Septième diminuée", 4, {{1, Minor5}, {4, Minor5}, {7, DiminishedSeventh7}, {1, Minor5}}),
        minor("Dominante de la dominante", 4, {{1, Minor5}, {2, Dominant7}, {5, Major5}, {1, Minor5}}),
        minor("Dominante de la sous-dominante", 4,
              {{1, Minor5}, {1, Dominant7}, {4, Minor5}, {5, Dominant7}, {1, Minor5}}),
        minor("II43, V7, I", 4, {{1, Minor5}, {2, HalfDiminished43}, {5, Dominant7}, {1, Minor5}}),
    };
}

} // namespace

const std::vector<ProgressionFormula> &progressionFormulas()
{
    // Built on the first call and kept until the program ends, so references and indexes into it
    // stay good between calls.
    static const std::vector<ProgressionFormula> library = makeLibrary();
    return library;
}

bool isSecondaryDominant(const ChordInKey &chord)
{
    // The mode plays no part. {2, Dominant65} passes, as 10 lies within 9 .. 12 and the degree is
    // not 5; {5, Dominant7} fails on the degree and {2, MinorSeventh7}, number 13, on the range.
    return chord.chordType >= Dominant7 && chord.chordType <= Dominant2 && chord.degree != 5;
}

// Works out which triad quality the degree has in the mode, then tries the levels from the lowest
// up and returns at the first match. The quality must fit the mode: II with Minor6 is level 2 in
// major but 0 in minor, where II is diminished.
int chordLevel(Mode mode, const ChordInKey &chord)
{
    const int d = chord.degree;
    const int t = chord.chordType;
    const bool isMajor = mode == Mode::Major;
    const auto in = [t](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), t) != types.end();
    };
    // The triads of each degree, by their quality in the mode.
    const bool majorTriad = isMajor ? (d == 1 || d == 4 || d == 5) : (d == 5 || d == 6);
    // III counts as a minor triad in major, yet no test below accepts its triad, so {3, Minor5}
    // ends at 0. V is absent from the minor side because it stays major in both modes.
    const bool minorTriad = isMajor ? (d == 2 || d == 3 || d == 6) : (d == 1 || d == 4);
    const bool diminishedTriad = isMajor ? d == 7 : (d == 2 || d == 7);
    // A diminished triad passes here only in first inversion. Its root position is accepted for
    // VII in major alone, by a later test, so II with Diminished5 in minor gives 0.
    const bool triadRootOrSixth = (majorTriad && in({Major5, Major6})) || (minorTriad && in({Minor5, Minor6}))
                                  || (diminishedTriad && in({Diminished6}));
    if ((d == 1 || d == 4 || d == 5) && triadRootOrSixth)
        return 1;
    // The quality again comes from the mode: VI is Minor5 in major and Major5 in minor, and both
    // give 2.
    if ((d == 2 || d == 6) && triadRootOrSixth)
        return 2;
    if (d == 7 && t == Diminished6)
        return 2;
    if ((d == 1 || d == 4 || d == 5) && ((majorTriad && t == Major64) || (minorTriad && t == Minor64)))
        return 2;
    // V keeps the same dominant seventh in both modes, so the mode is not tested.
    if (d == 5 && t >= Dominant7 && t <= Dominant2)
        return 3;
    if (d == 2 && isMajor && t >= MinorSeventh7 && t <= MinorSeventh2)
        return 4;
    // The seventh on II follows the mode: a minor seventh in major, a half-diminished one in
    // minor, each in its four positions.
    if (d == 2 && !isMajor && t >= HalfDiminished7 && t <= HalfDiminished2)
        return 4;
    // Only the root position counts here: in major {7, HalfDiminished7} gives 4, but {7,
    // HalfDiminished65} gives 0.
    if (d == 7 && t == (isMajor ? HalfDiminished7 : DiminishedSeventh7))
        return 4;
    // The marche of sevenths in major: VII in root position, the seventh on III.
    if (isMajor && ((d == 7 && t == Diminished5) || (d == 3 && t == MinorSeventh7)))
        return 4;
    if (d == 4 && isMajor && t == MajorSeventh7)
        return 4;
    if ((d == 2 || d == 1) && t >= Dominant7 && t <= Dominant2)
        return 4;
    return 0;
}

// Levels add up: level 3 also takes the formulas of levels 1 and 2. The indexes come out in
// ascending order, and a level below 1 gives an empty list.
std::vector<int> formulasFor(int level, ModeChoice modes)
{
    std::vector<int> chosen;
    const auto &library = progressionFormulas();
    for (std::size_t i = 0; i < library.size(); ++i) {
        const ProgressionFormula &f = library[i];
        // Unless both modes are asked, this compares two yes-or-no answers. For ModeChoice::Minor
        // the left side is false, so a minor formula gives false == false and fits, while a major
        // one gives false == true and does not.
        const bool modeFits = modes == ModeChoice::Both || (modes == ModeChoice::Major) == (f.mode == Mode::Major);
        if (f.level <= level && modeFits)
            chosen.push_back(static_cast<int>(i));
    }
    return chosen;
}

int drawFormula(int level, ModeChoice modes, RandomSource &random)
{
    const std::vector<int> chosen = formulasFor(level, modes);
    // Level 1 has formulas in both modes, so the list has entries for every choice of modes once
    // level is at least 1; callers must keep to that.
    assert(!chosen.empty());
    // The upper bound is included, hence size - 1. The number drawn is a place in chosen, and the
    // value found there is the library index to return.
    return chosen[static_cast<std::size_t>(random.uniform(0, static_cast<int>(chosen.size()) - 1))];
}

std::vector<ChordInKey> keyCadence(Mode mode)
{
    const int tonicTriad = mode == Mode::Major ? Major5 : Minor5;
    return {{1, tonicTriad}, {4, tonicTriad}, {5, Major5}, {1, tonicTriad}};
}

int lastGridRowOfLevel(int level)
{
    // Starts at the first row, which is also the answer when no formula is at or below level.
    int lastRow = 1;
    for (const ProgressionFormula &f : progressionFormulas()) {
        // Skips rather than stops, so the result does not depend on the library being sorted by
        // level. Formulas of both modes count, whichever mode is being asked.
        if (f.level > level)
            continue;
        // Chord types start at 1, so one is taken off before the whole-number division: types 1 to
        // GridColumns fall on row 1, and GridColumns + 1 opens row 2.
        for (const ChordInKey &c : f.chords)
            lastRow = std::max(lastRow, (c.chordType - 1) / GridColumns + 1);
    }
    return lastRow;
}

} // namespace accords

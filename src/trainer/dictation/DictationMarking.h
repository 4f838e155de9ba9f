// SPDX-License-Identifier: GPL-3.0-or-later
// A dictation marked against its corrigé: each note and figure right or wrong, the counts and a mark out of 20.
#pragma once

#include "theory/progression/ProgressionDraw.h"
#include "trainer/dictation/DictationEntry.h"

#include <string>
#include <vector>

namespace accords {

// A note is right when it sounds the corrigé's note (the octave included: a right letter in
// the wrong octave is wrong); a figure when it is the grid's cell of the corrigé's chord type.
// The first measure's bass and soprano are given: they are not counted.
struct DictationMarks {
    std::vector<bool> bassRight;    // by measure; the first is the given note
    std::vector<bool> sopranoRight;
    std::vector<bool> figureRight;
    int bassCount = 0;              // the notes and figures counted
    int sopranoCount = 0;
    int figureCount = 0;
    int bassRightCount = 0;
    int sopranoRightCount = 0;
    int figureRightCount = 0;
    double mark = 0;                // out of 20, each of the three a third, to a tenth
};

DictationMarks markDictation(const Progression &corrige, const std::vector<DictationMeasure> &written);

// "Basse : 7 / 8, Soprano : 6 / 8, Chiffrages : 5 / 8"
std::string dictationCountsText(const DictationMarks &marks);
// "Note : 15,8 / 20"
std::string dictationMarkText(const DictationMarks &marks, char decimalSeparator);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationMarking.h"

#include "base/RealText.h"
#include "trainer/dictation/DictationNotes.h"

#include <cassert>
#include <cmath>

namespace accords {

namespace {

// Compares a written dictation with its corrigé measure by measure, then turns the counts into a
// mark and texts. Notes are compared by sounding pitch, so do dièse and ré bémol are both right
// for the same key, and an empty note is wrong.
bool sounds(const std::optional<WrittenNote> &written, int pitch)
{
    return written && pitchOf(*written) == pitch;
}

// A count of 0 gives a full share instead of dividing by zero: in a one-measure dictation both
// notes are given, and only the figure can lose points.
double share(int right, int count)
{
    return count == 0 ? 1.0 : static_cast<double>(right) / count;
}

} // namespace

DictationMarks markDictation(const Progression &corrige, const std::vector<DictationMeasure> &written)
{
    assert(written.size() == corrige.chords.size());
    DictationMarks marks;
    for (std::size_t m = 0; m < written.size(); ++m) {
        const DictationMeasure &measure = written[m];
        const bool given = m == 0;
        const bool bass = given || sounds(measure.bass, corrige.voices[m][Bass]);
        const bool soprano = given || sounds(measure.soprano, corrige.voices[m][Soprano]);
        const bool figure = measure.figure == corrige.chords[m].chordType;
        // The given notes are pushed as right without being counted, so that the index in these
        // lists stays the measure's.
        marks.bassRight.push_back(bass);
        marks.sopranoRight.push_back(soprano);
        marks.figureRight.push_back(figure);
        if (!given) {
            ++marks.bassCount;
            ++marks.sopranoCount;
            marks.bassRightCount += bass ? 1 : 0;
            marks.sopranoRightCount += soprano ? 1 : 0;
        }
        ++marks.figureCount;
        marks.figureRightCount += figure ? 1 : 0;
    }
    const double mean = (share(marks.bassRightCount, marks.bassCount) + share(marks.sopranoRightCount, marks.sopranoCount)
                         + share(marks.figureRightCount, marks.figureCount)) / 3.0;
    // Rounds to a tenth after scaling to 20. With 3 / 4, 2 / 4 and 4 / 5 the mean is about 0.683,
    // which gives 136.67, rounded to 137, so 13.7.
    marks.mark = std::round(200.0 * mean) / 10.0;
    return marks;
}

std::string dictationCountsText(const DictationMarks &marks)
{
    const auto count = [](const char *what, int right, int of) {
        return std::string(what) + " : " + std::to_string(right) + " / " + std::to_string(of);
    };
    return count("Basse", marks.bassRightCount, marks.bassCount) + ", "
           + count("Soprano", marks.sopranoRightCount, marks.sopranoCount) + ", "
           + count("Chiffrages", marks.figureRightCount, marks.figureCount);
}

std::string dictationMarkText(const DictationMarks &marks, char decimalSeparator)
{
    return "Note : " + RealText(marks.mark, 5, decimalSeparator) + " / 20";
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/Voicing.h"

#include "base/RandomSource.h"

#include <cassert>

namespace accords {

// Draws a question's voicing number and turns a voicing's offsets into MIDI notes, then into text.
// drawChordNotes builds the whole chord for each bass it tries, because the top note depends on
// the voicing.
int voicingChoices(VoicingWidth width)
{
    switch (width) {
    case VoicingWidth::Close:
        return 1;
    case VoicingWidth::Medium:
        return 3;
    default:
        return 5;
    }
}

int drawVoicingNumber(VoicingWidth width, RandomSource &random)
{
    return random.uniform(1, voicingChoices(width));
}

std::vector<int> chordNotesOf(std::string_view voicing, int bass)
{
    assert(voicing.size() % 2 == 0);
    std::vector<int> notes;
    notes.reserve(voicing.size() / 2 + 1);
    notes.push_back(bass);
    for (std::size_t i = 0; i + 1 < voicing.size(); i += 2) {
        // "0407" over a bass of 60 gives 60, 64, 67.
        const int offset = (voicing[i] - '0') * 10 + (voicing[i + 1] - '0');
        notes.push_back(bass + offset);
    }
    return notes;
}

std::string drawChordNotes(std::string_view voicing, RandomSource &random)
{
    std::vector<int> notes;
    // Offsets ascend, so the last note is the highest: a bass of 64 under an offset of 24 reaches
    // 88 and is drawn again.
    do {
        notes = chordNotesOf(voicing, random.uniform(LowestBassDraw, HighestBass));
    } while (notes.front() < LowestNote || notes.back() > HighestNote);
    return chordNotesText(notes);
}

std::string chordNotesText(const std::vector<int> &notes)
{
    std::string text;
    text.reserve(notes.size() * 2);
    for (const int note : notes)
        text += std::to_string(note);
    return text;
}

} // namespace accords

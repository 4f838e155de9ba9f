// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ProgressionSound.h"

#include <algorithm>

namespace accords {

int beatMilliseconds(int tempo)
{
    return 60000 / std::clamp(tempo, SlowestTempo, FastestTempo);
}

std::vector<SoundStep> chordSteps(const std::vector<FourVoices> &chords, bool arpeggiated, int tempo)
{
    const int beat = beatMilliseconds(tempo);
    std::vector<SoundStep> steps;
    for (const FourVoices &chord : chords) {
        if (!arpeggiated) {
            steps.push_back({{chord.begin(), chord.end()}, beat});
            continue;
        }
        for (int note : chord)
            steps.push_back({{note}, beat / 2});
    }
    return steps;
}

std::vector<SoundStep> bassSteps(const std::vector<FourVoices> &chords, int tempo)
{
    std::vector<SoundStep> steps;
    for (const FourVoices &chord : chords)
        steps.push_back({{chord[Bass]}, beatMilliseconds(tempo)});
    return steps;
}

} // namespace accords

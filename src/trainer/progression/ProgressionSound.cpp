// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ProgressionSound.h"

#include "base/RandomSource.h"

#include <algorithm>
#include <numeric>

namespace accords {

int beatMilliseconds(int tempo)
{
    // Clamping keeps the divisor between 40 and 160, so it is never zero. The division drops the
    // fraction: tempo 70 gives 857 ms.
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
        // Notes follow the chord's own order. Four notes of half a beat last two beats, so at
        // tempo 60 an arpeggiated chord takes 2000 ms where a block one takes 1000.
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

long long stepsMilliseconds(const std::vector<SoundStep> &steps)
{
    // The 0LL start makes the sum run in long long; a plain 0 would make it an int.
    return std::accumulate(steps.begin(), steps.end(), 0LL,
                           [](long long total, const SoundStep &step) { return total + step.milliseconds; });
}

std::vector<NoteEvent> noteEvents(const std::vector<SoundStep> &steps)
{
    std::vector<NoteEvent> events;
    long long start = 0;
    // Offs are pushed before the next step's ons at the same time. Two steps of note 60 at 500 ms
    // give on 0, off 500, on 500, off 1000, so the repeated note is struck again. A rest just
    // moves start forward.
    for (const SoundStep &step : steps) {
        for (int note : step.notes)
            events.push_back({start, note, true});
        start += step.milliseconds;
        for (int note : step.notes)
            events.push_back({start, note, false});
    }
    return events;
}

std::vector<SoundStep> jingleSteps(ProgressionJingle jingle, RandomSource &random)
{
    const auto run = [](std::initializer_list<int> notes, int milliseconds) {
        std::vector<SoundStep> steps;
        for (int note : notes)
            steps.push_back({{note}, milliseconds});
        return steps;
    };
    switch (jingle) {
    case ProgressionJingle::ChordRight:
        return run({84, 88, 91}, 50);
    case ProgressionJingle::Wrong:
        return run({34, 33, 32, 31, 30}, 100);
    case ProgressionJingle::Final:
        return run({86, 87, 88, 89, 90}, 50);
    // Leaves the switch for the random notes below; the other jingles return without drawing from
    // random.
    case ProgressionJingle::GivenUp:
        break;
    }
    std::vector<SoundStep> steps;
    for (int i = 0; i < 10; ++i)
        steps.push_back({{72 + random.uniform(0, 23)}, 50});
    return steps;
}

} // namespace accords

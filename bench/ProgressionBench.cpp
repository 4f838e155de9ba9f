// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing and realising one progression at the widest level, in ms: "progression MEDIAN WORST FIRST
// CHORDS" over 1,000 draws (the key's cadence included; FIRST builds the library).
#include "base/DecimalText.h"
#include "base/RandomSource.h"
#include "theory/progression/ProgressionDraw.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace accords;

int main()
{
    constexpr int Draws = 1000;
    RandomSource random(20240314);
    std::vector<double> times;
    times.reserve(Draws);
    std::size_t chords = 0;
    for (int i = 0; i < Draws; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Progression p = drawProgression(ProgressionLevels, ModeChoice::Both, random);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        chords += p.voices.size();
    }
    const double firstDraw = times.front(); // builds the formula library and the chord facts
    std::sort(times.begin(), times.end());
    std::printf("progression %s %s %s %zu\n", decimalText(times[times.size() / 2], 3, '.').c_str(),
                decimalText(times.back(), 3, '.').c_str(), decimalText(firstDraw, 3, '.').c_str(), chords);
    return 0;
}

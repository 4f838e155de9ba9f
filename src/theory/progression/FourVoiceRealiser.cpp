// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/FourVoiceRealiser.h"

#include "base/RandomSource.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>

namespace accords {

namespace {

// How much worse than the best a drawn realisation may be, in cost units (a semitone of
// motion in an upper voice is one unit).
constexpr int CostMargin = 2;

struct ChordFacts {
    PitchClassSet pitchClasses = 0;
    int degree = 1;
    int bass = 0;
    int root = 0;
    int third = -1;
    int fifth = -1;
    int seventh = -1;
    bool sixFour = false;
    bool diminished = false;
};

ChordFacts factsOf(const Key &key, const ChordInKey &chord)
{
    ChordFacts f;
    f.pitchClasses = chordPitchClasses(key, chord);
    f.degree = chord.degree;
    f.bass = bassPitchClass(key, chord);
    f.root = rootPitchClass(key, chord);
    for (int p : {3, 4})
        if (hasPitchClass(f.pitchClasses, f.root + p))
            f.third = pitchClassOf(f.root + p);
    for (int p : {6, 7, 8})
        if (hasPitchClass(f.pitchClasses, f.root + p))
            f.fifth = pitchClassOf(f.root + p);
    f.seventh = seventhPitchClass(key, chord);
    f.sixFour = f.seventh < 0 && f.bass == f.fifth;
    f.diminished = f.fifth == pitchClassOf(f.root + 6);
    return f;
}

int pitchClassCount(PitchClassSet set)
{
    int n = 0;
    for (int p = 0; p < 12; ++p)
        n += hasPitchClass(set, p) ? 1 : 0;
    return n;
}

// The cost of a triad's doubling: the root first, then the fifth, the third last (but the
// third of a diminished triad, and the bass of a six-four chord).
int doublingCost(const ChordFacts &f, int doubled)
{
    if (f.sixFour)
        return doubled == f.bass ? 0 : 4;
    if (f.diminished)
        return doubled == f.third ? 0 : 1;
    if (doubled == f.root)
        return 0;
    if (doubled == f.fifth)
        return 1;
    return 3;
}

struct Layer {
    ChordFacts facts;
    std::vector<FourVoices> voicings;
    std::vector<int> cost;
    std::vector<int> costToEnd; // the least cost from this voicing to the last chord
};

void enumerateVoicings(const Key &key, Layer &layer)
{
    const ChordFacts &f = layer.facts;
    const int tonesInChord = pitchClassCount(f.pitchClasses);
    const int lead = leadingTone(key);
    const auto inChord = [&f](int note) { return hasPitchClass(f.pitchClasses, note); };
    for (int b = VoiceRanges[Bass].lowest; b <= VoiceRanges[Bass].highest; ++b) {
        if (pitchClassOf(b) != f.bass)
            continue;
        for (int t = std::max(VoiceRanges[Tenor].lowest, b + 1); t <= VoiceRanges[Tenor].highest; ++t) {
            if (!inChord(t))
                continue;
            const int altoTop = std::min(VoiceRanges[Alto].highest, t + WidestUpperSpacing);
            for (int a = std::max(VoiceRanges[Alto].lowest, t + 1); a <= altoTop; ++a) {
                if (!inChord(a))
                    continue;
                const int sopranoTop = std::min(VoiceRanges[Soprano].highest, a + WidestUpperSpacing);
                for (int s = std::max(VoiceRanges[Soprano].lowest, a + 1); s <= sopranoTop; ++s) {
                    if (!inChord(s))
                        continue;
                    const FourVoices v = {b, t, a, s};
                    PitchClassSet sounding = 0;
                    int leadingTones = 0;
                    std::array<int, 12> counts{};
                    for (int note : v) {
                        sounding = static_cast<PitchClassSet>(sounding | (1U << pitchClassOf(note)));
                        leadingTones += pitchClassOf(note) == lead ? 1 : 0;
                        ++counts[static_cast<std::size_t>(pitchClassOf(note))];
                    }
                    if (sounding != f.pitchClasses || leadingTones > 1)
                        continue;
                    int cost = 0;
                    if (tonesInChord == 3) {
                        const auto doubled = std::find(counts.begin(), counts.end(), 2) - counts.begin();
                        cost = doublingCost(f, static_cast<int>(doubled));
                    }
                    layer.voicings.push_back(v);
                    layer.cost.push_back(cost);
                }
            }
        }
    }
}

// The cost of going from p to q, or -1 when the move breaks a rule.
int moveCost(const Key &key, const ChordFacts &from, const ChordFacts &to, const FourVoices &p,
             const FourVoices &q)
{
    for (int i = 0; i < VoiceCount; ++i) {
        for (int j = i + 1; j < VoiceCount; ++j) {
            const int before = pitchClassOf(p[j] - p[i]);
            const int after = pitchClassOf(q[j] - q[i]);
            if (before == after && (before == 0 || before == 7) && pitchClassOf(p[i]) != pitchClassOf(q[i]))
                return -1;
        }
    }
    if (from.seventh >= 0
        && (hasPitchClass(to.pitchClasses, from.seventh - 1) || hasPitchClass(to.pitchClasses, from.seventh - 2))) {
        for (int v = 0; v < VoiceCount; ++v) {
            if (pitchClassOf(p[v]) == from.seventh && p[v] - q[v] != 1 && p[v] - q[v] != 2)
                return -1;
        }
    }
    const int lead = leadingTone(key);
    if (from.degree == 5 && to.degree == 1 && pitchClassOf(p[Soprano]) == lead && q[Soprano] != p[Soprano] + 1)
        return -1;

    int cost = 0;
    for (int v = Tenor; v <= Soprano; ++v) {
        const int step = std::abs(q[v] - p[v]);
        cost += step;
        if (step > 4)
            cost += 2 * (step - 4);
        if (step != 0 && hasPitchClass(to.pitchClasses, p[v]))
            cost += 2; // a common tone left
    }
    const int bassStep = std::abs(q[Bass] - p[Bass]);
    if (bassStep > 7)
        cost += bassStep - 7;
    if (key.mode == Mode::Minor) {
        const int sixth = pitchClassOf(key.tonic + 8);
        for (int v = 0; v < VoiceCount; ++v) {
            const int a = pitchClassOf(p[v]);
            const int b = pitchClassOf(q[v]);
            if (std::abs(q[v] - p[v]) == 3 && ((a == sixth && b == lead) || (a == lead && b == sixth)))
                cost += 8; // the augmented second
        }
    }
    return cost;
}

int drawIndex(const std::vector<int> &candidates, RandomSource &random)
{
    return candidates[static_cast<std::size_t>(random.uniform(0, static_cast<int>(candidates.size()) - 1))];
}

} // namespace

std::vector<FourVoices> realiseInFourVoices(const Key &key, const std::vector<ChordInKey> &chords,
                                            RandomSource &random)
{
    if (chords.empty())
        return {};
    std::vector<Layer> layers(chords.size());
    for (std::size_t i = 0; i < chords.size(); ++i) {
        layers[i].facts = factsOf(key, chords[i]);
        enumerateVoicings(key, layers[i]);
        layers[i].costToEnd.assign(layers[i].voicings.size(), INT_MAX);
    }

    // From the last chord back: the least cost of finishing from each voicing.
    Layer &last = layers.back();
    for (std::size_t s = 0; s < last.voicings.size(); ++s)
        last.costToEnd[s] = last.cost[s];
    for (std::size_t i = chords.size() - 1; i-- > 0;) {
        Layer &here = layers[i];
        const Layer &next = layers[i + 1];
        for (std::size_t s = 0; s < here.voicings.size(); ++s) {
            int best = INT_MAX;
            for (std::size_t n = 0; n < next.voicings.size(); ++n) {
                if (next.costToEnd[n] == INT_MAX || next.costToEnd[n] >= best)
                    continue;
                const int move = moveCost(key, here.facts, next.facts, here.voicings[s], next.voicings[n]);
                if (move >= 0)
                    best = std::min(best, move + next.costToEnd[n]);
            }
            if (best != INT_MAX)
                here.costToEnd[s] = best + here.cost[s];
        }
    }

    // Forward: each step draws among the voicings that keep the whole within the margin.
    const Layer &first = layers.front();
    const int least = *std::min_element(first.costToEnd.begin(), first.costToEnd.end());
    if (least == INT_MAX)
        return {};
    int budget = least + CostMargin;
    std::vector<int> candidates;
    for (std::size_t s = 0; s < first.voicings.size(); ++s)
        if (first.costToEnd[s] <= budget)
            candidates.push_back(static_cast<int>(s));
    int chosen = drawIndex(candidates, random);
    budget -= first.cost[static_cast<std::size_t>(chosen)];
    std::vector<FourVoices> result = {first.voicings[static_cast<std::size_t>(chosen)]};
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const Layer &here = layers[i];
        candidates.clear();
        std::vector<int> moves;
        for (std::size_t n = 0; n < here.voicings.size(); ++n) {
            if (here.costToEnd[n] == INT_MAX || here.costToEnd[n] > budget)
                continue;
            const int move = moveCost(key, layers[i - 1].facts, here.facts, result.back(), here.voicings[n]);
            if (move >= 0 && move + here.costToEnd[n] <= budget) {
                candidates.push_back(static_cast<int>(n));
                moves.push_back(move);
            }
        }
        assert(!candidates.empty());
        const int pick = random.uniform(0, static_cast<int>(candidates.size()) - 1);
        chosen = candidates[static_cast<std::size_t>(pick)];
        budget -= moves[static_cast<std::size_t>(pick)] + here.cost[static_cast<std::size_t>(chosen)];
        result.push_back(here.voicings[static_cast<std::size_t>(chosen)]);
    }
    return result;
}

} // namespace accords

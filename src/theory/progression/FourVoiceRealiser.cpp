// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/FourVoiceRealiser.h"

#include "base/RandomSource.h"
#include "theory/progression/VoiceLeadingRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace accords {

namespace {

// How much worse than the best a drawn realisation may be, in cost units (a semitone of
// motion in an upper voice is one unit): wide enough that a formula sounds different from
// draw to draw, narrow enough that the voices stay smooth.
constexpr int CostMargin = 2;

// When a diminished leap finds no way back inward within the margin, the margin widens by
// WideningStep, at most Widenings times.
constexpr int WideningStep = 2;
constexpr int Widenings = 8;

// The nodes one forward draw may visit before it widens the margin: dead ends are rare (a
// diminished leap with no way back), this only bounds the worst case.
constexpr int VisitLimit = 20000;
// The last draw, with no budget, may look further.
constexpr int LastVisitLimit = 1000000;

// The cost of a triad's doubling: the root first, then the fifth, the third last (but the
// third of a diminished triad). The rules already fix the six-four's (its bass, the only one
// left to it) and forbid the major triads' doubled third in root position.
int doublingCost(const ChordContext &c, int doubled)
{
    if (c.sixFour)
        return 0;
    if (c.fifth == pitchClassOf(c.root + 6))
        return doubled == c.third ? 0 : 1;
    if (doubled == c.root)
        return 0;
    if (doubled == c.fifth)
        return 1;
    return 3;
}

constexpr int UnisonCost = 4;
constexpr int IncompleteSeventhCost = 3;

PitchClassSet heardOf(const FourVoices &v)
{
    PitchClassSet heard = 0;
    for (int note : v)
        heard = withPitchClass(heard, note);
    return heard;
}

struct Layer {
    ChordContext context;
    std::vector<FourVoices> voicings;
    std::vector<int> cost;
    std::vector<int> costToEnd; // the least cost from this voicing to the last chord
};

void enumerateVoicings(Layer &layer)
{
    const ChordContext &c = layer.context;
    const auto inChord = [&c](int note) { return hasPitchClass(c.pitchClasses, note); };
    for (int b = VoiceRanges[Bass].lowest; b <= VoiceRanges[Bass].highest; ++b) {
        if (pitchClassOf(b) != c.bass)
            continue;
        for (int t = std::max(VoiceRanges[Tenor].lowest, b); t <= VoiceRanges[Tenor].highest; ++t) {
            if (!inChord(t))
                continue;
            const int altoTop = std::min(VoiceRanges[Alto].highest, t + WidestUpperSpacing);
            for (int a = std::max(VoiceRanges[Alto].lowest, t); a <= altoTop; ++a) {
                if (!inChord(a))
                    continue;
                const int sopranoTop = std::min(VoiceRanges[Soprano].highest, a + WidestUpperSpacing);
                for (int s = std::max(VoiceRanges[Soprano].lowest, a); s <= sopranoTop; ++s) {
                    if (!inChord(s))
                        continue;
                    const FourVoices v = {b, t, a, s};
                    if (chordBreaks(c, v, nullptr))
                        continue;
                    int cost = 0;
                    if (c.toneCount == 3) {
                        std::array<int, 12> counts{};
                        for (int note : v)
                            ++counts[static_cast<std::size_t>(pitchClassOf(note))];
                        const auto doubled = std::find(counts.begin(), counts.end(), 2) - counts.begin();
                        cost = doublingCost(c, static_cast<int>(doubled));
                    }
                    // A seventh without its fifth: where the leading tone must rise, or a marche.
                    if (c.toneCount == 4 && !hasPitchClass(heardOf(v), c.fifth))
                        cost += IncompleteSeventhCost;
                    // Two voices in unison: allowed, where nothing else keeps the rules.
                    cost += UnisonCost * ((t == b ? 1 : 0) + (a == t ? 1 : 0) + (s == a ? 1 : 0));
                    layer.voicings.push_back(v);
                    layer.cost.push_back(cost);
                }
            }
        }
    }
}

// The soprano's line, costed so that it sings: a held note, a melodic tritone.
constexpr int HeldSopranoCost = 1;
constexpr int SopranoTritoneCost = 6;
// The inner-voice licence of the leading tone, for when nothing else keeps the rules.
constexpr int LicenceCost = 5;
// A bass leap of a sixth where the third the other way lies in range.
constexpr int BassSixthCost = 4;
// After a final V–I, a soprano off the tonic; a first or last tonic without its doubled root.
constexpr int FinalOffTonicCost = 8;
constexpr int TonicRootCost = 3;

// The cost of the motion from p to q, rules aside.
int motionCost(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q)
{
    int cost = 0;
    const int sopranoStep = std::abs(q[Soprano] - p[Soprano]);
    if (sopranoStep == 0)
        cost += HeldSopranoCost;
    else if (sopranoStep == 6)
        cost += SopranoTritoneCost;
    if (from.chord.degree == 5 && !from.secondaryDominant && to.chord.degree == 1 && from.leadingTone >= 0) {
        for (int v : {Tenor, Alto}) {
            const auto i = static_cast<std::size_t>(v);
            if (pitchClassOf(p[i]) == from.leadingTone && q[i] < p[i])
                cost += LicenceCost;
        }
    }
    const int bassLeap = q[Bass] - p[Bass];
    if (std::abs(bassLeap) == 8 || std::abs(bassLeap) == 9) {
        const int otherWay = q[Bass] + (bassLeap > 0 ? -12 : 12);
        if (otherWay >= VoiceRanges[Bass].lowest && otherWay <= VoiceRanges[Bass].highest)
            cost += BassSixthCost;
    }
    for (int v = Tenor; v <= Soprano; ++v) {
        const auto i = static_cast<std::size_t>(v);
        const int step = std::abs(q[i] - p[i]);
        cost += step;
        if (step > 4)
            cost += 2 * (step - 4); // a leap beyond a major third
        if (step != 0 && hasPitchClass(to.pitchClasses, p[i]))
            cost += 2; // a common tone left
    }
    const int bassStep = std::abs(q[Bass] - p[Bass]);
    if (bassStep > 7)
        cost += bassStep - 7;
    return cost;
}

// The forward draw: at each chord, among the voicings that keep the whole within budget, one
// at random; a voicing from which the rest cannot follow (a diminished leap with no way back
// within budget) is put aside and another drawn.
class ForwardDraw {
public:
    ForwardDraw(const std::vector<Layer> &layers, RandomSource &random, const Marche &marche)
        : m_layers(layers), m_random(random), m_marche(marche)
    {
    }

    bool draw(int budget, std::vector<FourVoices> &result, int visitLimit = VisitLimit)
    {
        m_visits = 0;
        m_visitLimit = visitLimit;
        m_chosen.clear();
        if (!from(0, budget))
            return false;
        result.clear();
        for (std::size_t i = 0; i < m_chosen.size(); ++i)
            result.push_back(m_layers[i].voicings[static_cast<std::size_t>(m_chosen[i])]);
        return true;
    }

private:
    bool from(std::size_t i, int budget)
    {
        if (i == m_layers.size())
            return true;
        if (++m_visits > m_visitLimit)
            return false;
        const Layer &here = m_layers[i];
        std::vector<int> candidates;
        std::vector<int> spent;
        for (std::size_t n = 0; n < here.voicings.size(); ++n) {
            if (here.costToEnd[n] == INT_MAX || here.costToEnd[n] > budget)
                continue;
            if (!copiesModel(i, here.voicings[n]))
                continue;
            int move = 0;
            if (i > 0) {
                const Layer &before = m_layers[i - 1];
                const FourVoices &p = before.voicings[static_cast<std::size_t>(m_chosen[i - 1])];
                move = motionCost(before.context, here.context, p, here.voicings[n]);
                if (move + here.costToEnd[n] > budget || moveBreaks(before.context, here.context, p, here.voicings[n], nullptr))
                    continue;
                if (i > 1) {
                    const Layer &first = m_layers[i - 2];
                    if (threeChordBreaks(first.context, before.context,
                                         first.voicings[static_cast<std::size_t>(m_chosen[i - 2])], p,
                                         here.voicings[n], nullptr))
                        continue;
                }
            }
            candidates.push_back(static_cast<int>(n));
            spent.push_back(move + here.cost[n]);
        }
        while (!candidates.empty()) {
            const auto pick = static_cast<std::size_t>(m_random.uniform(0, static_cast<int>(candidates.size()) - 1));
            m_chosen.push_back(candidates[pick]);
            if (from(i + 1, budget - spent[pick]))
                return true;
            m_chosen.pop_back();
            if (m_visits > m_visitLimit)
                return false;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
            spent.erase(spent.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return false;
    }

    // Whether v, at chord i, repeats the marche's model a step lower (or i lies in no copy).
    bool copiesModel(std::size_t i, const FourVoices &v) const
    {
        const int at = static_cast<int>(i);
        if (m_marche.links < 2 || at < m_marche.first + m_marche.modelLength
            || at >= m_marche.first + m_marche.modelLength * m_marche.links)
            return true;
        const std::size_t model = i - static_cast<std::size_t>(m_marche.modelLength);
        const FourVoices &m = m_layers[model].voicings[static_cast<std::size_t>(m_chosen[model])];
        for (std::size_t voice = 0; voice < VoiceCount; ++voice)
            if ((m_allVoices || voice == Bass || voice == Soprano) && !repeatsModel(m_layers[model].context, m[voice], m_layers[i].context, v[voice], 1))
                return false;
        return true;
    }

    const std::vector<Layer> &m_layers;
    RandomSource &m_random;
    Marche m_marche;
public:
    // Every voice repeats the model (else the outer voices, where the ranges allow no more).
    bool m_allVoices = true;
private:
    std::vector<int> m_chosen;
    int m_visits = 0;
    int m_visitLimit = VisitLimit;
};

// How many draws the soprano's line may take.
constexpr int LineDraws = 12;
constexpr int LineWidening = 6;

// The soprano's faults over the whole line, worst first: a note held over three chords or
// rocking between two over five, a range of a whole tone or less, a final V–I off the tonic
// (finalTonic, or -1 when the progression ends otherwise).
int lineFault(const std::vector<FourVoices> &voices, int finalTonic)
{
    int fault = 0;
    if (finalTonic >= 0 && pitchClassOf(voices.back()[Soprano]) != finalTonic)
        fault += 2;
    int lowest = 127;
    int highest = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const int s = voices[i][Soprano];
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        if (i >= 2 && s == voices[i - 1][Soprano] && s == voices[i - 2][Soprano])
            fault += 4;
        if (i >= 4 && s == voices[i - 2][Soprano] && s == voices[i - 4][Soprano]
            && voices[i - 1][Soprano] == voices[i - 3][Soprano])
            fault += 4;
    }
    if (highest - lowest <= 2)
        fault += 3;
    return fault;
}

} // namespace

std::vector<FourVoices> realiseInFourVoices(const Key &key, const std::vector<ChordInKey> &chords,
                                            RandomSource &random, const Marche &marche)
{
    if (chords.empty())
        return {};
    std::vector<Layer> layers(chords.size());
    for (std::size_t i = 0; i < chords.size(); ++i) {
        layers[i].context = chordContext(key, chords[i]);
        enumerateVoicings(layers[i]);
        layers[i].costToEnd.assign(layers[i].voicings.size(), INT_MAX);
    }

    // The first and last tonic with their root doubled; the soprano ending a final V–I on the tonic.
    for (Layer *layer : {&layers.front(), &layers.back()}) {
        const ChordContext &c = layer->context;
        if (c.chord.degree != 1 || c.toneCount != 3 || c.bass != c.root)
            continue;
        for (std::size_t n = 0; n < layer->voicings.size(); ++n) {
            int roots = 0;
            for (int note : layer->voicings[n])
                roots += pitchClassOf(note) == c.root ? 1 : 0;
            if (roots < 2)
                layer->cost[n] += TonicRootCost;
        }
    }
    const std::size_t count = chords.size();
    if (count >= 2 && chords[count - 2].degree == 5 && chords[count - 1].degree == 1) {
        Layer &last = layers.back();
        for (std::size_t n = 0; n < last.voicings.size(); ++n)
            if (pitchClassOf(last.voicings[n][Soprano]) != key.tonic)
                last.cost[n] += FinalOffTonicCost;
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
                // The rules last: most moves already cost more than the best found.
                const int cost = motionCost(here.context, next.context, here.voicings[s], next.voicings[n]) + next.costToEnd[n];
                if (cost < best && !moveBreaks(here.context, next.context, here.voicings[s], next.voicings[n], nullptr))
                    best = cost;
            }
            if (best != INT_MAX)
                here.costToEnd[s] = best + here.cost[s];
        }
    }

    const Layer &first = layers.front();
    const int least = *std::min_element(first.costToEnd.begin(), first.costToEnd.end());
    if (least == INT_MAX)
        return {};
    ForwardDraw forward(layers, random, marche);
    std::vector<FourVoices> result;
    for (int widening = 0; widening <= Widenings; ++widening) {
        if (!forward.draw(least + CostMargin + WideningStep * widening, result))
            continue;
        // What the pairs of chords cannot see, the soprano's whole line: a few draws, the one
        // whose line sings best kept (the first of those alike, so the draw stays varied).
        const int finalTonic = count >= 2 && chords[count - 2].degree == 5 && chords[count - 1].degree == 1 ? key.tonic : -1;
        int bestFault = lineFault(result, finalTonic);
        for (int again = 1; again < 2 * LineDraws && bestFault > 0; ++again) {
            std::vector<FourVoices> other;
            // Half the draws a little wider, for a line that sings.
            const int budget = least + CostMargin + WideningStep * widening + (again >= LineDraws ? LineWidening : 0);
            if (!forward.draw(budget, other))
                continue;
            const int fault = lineFault(other, finalTonic);
            if (fault < bestFault) {
                bestFault = fault;
                result = std::move(other);
            }
        }
        return result;
    }
    if (marche.links > 1 && forward.m_allVoices) {
        forward.m_allVoices = false;
        for (int widening = 0; widening <= Widenings; ++widening)
            if (forward.draw(least + CostMargin + WideningStep * widening, result))
                return result;
    }
    // The rules leave few ways (a diminished leap, the fifth of VII and the leading tone
    // together): any realisation that keeps them.
    if (forward.draw(INT_MAX / 4, result, LastVisitLimit))
        return result;
    return {};
}

} // namespace accords

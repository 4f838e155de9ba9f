// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ProgressionPlan.h"

#include <algorithm>
#include <set>

namespace accords {

// Plans a session greedily: each round scores the formulas against the set of chords still due,
// takes the best one, and removes its chords from that set before the next round. The formula then
// gets the first tonic of its mode not yet taken, in the order tonicsByAccidentals gives. The set
// of due chords and the list of taken keys carry the state from one round to the next.
const std::vector<int> &tonicsByAccidentals(bool minor)
{
    // C G F D B♭ A E♭ E A♭ B D♭ F♯; a e d b g f♯ c c♯ f g♯ b♭ e♭.
    static const std::vector<int> major = {0, 7, 5, 2, 10, 9, 3, 4, 8, 11, 1, 6};
    static const std::vector<int> minorTonics = {9, 4, 2, 11, 7, 6, 0, 1, 5, 8, 10, 3};
    return minor ? minorTonics : major;
}

std::vector<PlannedProgression> planProgressions(const ChordMemories &memories,
                                                 const std::vector<CandidateFormula> &formulas,
                                                 const std::vector<HeardKey> &heardToday, std::int64_t today,
                                                 int count)
{
    std::set<ChordInMode> due;
    for (const auto &[chord, memory] : memories)
        if (memory.reviews > 0 && dueDay(memory) <= today)
            due.insert(chord);
    std::vector<HeardKey> taken = heardToday;
    std::vector<PlannedProgression> plan;
    while (static_cast<int>(plan.size()) < count && !due.empty()) {
        const CandidateFormula *best = nullptr;
        int bestDue = 0;
        double bestRecall = 2;
        for (const CandidateFormula &f : formulas) {
            std::set<ChordInMode> held;
            double lowest = 2;
            for (ChordInMode chord : f.chords) {
                // The chord is a copy given the formula's mode, so that it matches the keys of the
                // memories.
                chord.minor = f.minor;
                // A chord that comes twice in a formula counts once. The lookup cannot fail, since
                // due holds only keys of memories.
                if (due.count(chord) && held.insert(chord).second)
                    lowest = std::min(lowest, retrievabilityOn(memories.at(chord), today));
            }
            const int n = static_cast<int>(held.size());
            // Both comparisons are strict, so on a full tie the formula listed first stays.
            if (n > bestDue || (n == bestDue && n > 0 && lowest < bestRecall)) {
                best = &f;
                bestDue = n;
                bestRecall = lowest;
            }
        }
        if (!best)
            break;
        for (ChordInMode chord : best->chords) {
            chord.minor = best->minor;
            // At least one due chord leaves in each round, so the loop ends whatever the count.
            due.erase(chord);
        }
        const std::vector<int> &tonics = tonicsByAccidentals(best->minor);
        // With C and G major taken, the next major tonic is 5, F.
        auto tonic = std::find_if(tonics.begin(), tonics.end(), [&](int t) {
            return std::find(taken.begin(), taken.end(), HeardKey{t, best->minor}) == taken.end();
        });
        // Every key of the mode heard today: the first again.
        const int chosen = tonic != tonics.end() ? *tonic : tonics.front();
        taken.push_back({chosen, best->minor});
        plan.push_back({best->formula, chosen, best->minor, bestDue});
    }
    return plan;
}

} // namespace accords

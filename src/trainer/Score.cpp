// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/Score.h"

#include "base/RandomSource.h"
#include "base/RealText.h"

namespace accords {

namespace {
// Turns the trainer's counters and clock readings into label texts, and lays out the order in
// which chord types are asked. The mark and the mean time come from counters the caller has
// already raised, so counting goes before note. For the order, permute takes the start slots of
// shuffleStarts and settles collisions by moving forward.
constexpr int MarkLength = 5;
constexpr int MeanTimeLength = 4;
const std::string MeanTimeCaption = "Réflexion moy.: ";
} // namespace

ScorePanelTexts afficheTexts(const TrainerState &state, char decimalSeparator)
{
    ScorePanelTexts texts;
    texts.questions = "Questions: " + std::to_string(state.QuestionCount);
    texts.correct = "Justes : " + std::to_string(state.CorrectCount);
    texts.wrong = "Fausses : " + std::to_string(state.WrongCount);
    texts.abandons = "Abandons : " + std::to_string(state.AbandonCount);
    texts.meanTime = MeanTimeCaption;
    texts.mark = "Note  :";
    if (state.Mark != NoMark)
        texts.mark += RealText(state.Mark, MarkLength, decimalSeparator);
    return texts;
}

NoteTexts note(TrainerState &state, char decimalSeparator)
{
    const int judged = state.CorrectCount + state.WrongCount + state.AbandonCount;
    // The 20.0 keeps the division in floating point: 3 right out of 4 judged gives 15.
    state.Mark = 20.0 * state.CorrectCount / judged;
    NoteTexts texts;
    texts.mark = "Moyenne  : " + RealText(state.Mark, MarkLength, decimalSeparator);
    // A wrong press leaves the question pending, so its time is added once, when it ends.
    if (!state.QuestionPending)
        state.TotalReflection = state.TotalReflection + reflectionSeconds(state);
    texts.meanTime =
        MeanTimeCaption + RealText(meanReflectionSeconds(state), MeanTimeLength, decimalSeparator) + " sec.";
    return texts;
}

double meanReflectionSeconds(const TrainerState &state)
{
    return state.QuestionCount > 0 ? static_cast<double>(state.TotalReflection) / state.QuestionCount : 0.0;
}

double reflectionSeconds(const TrainerState &state)
{
    return state.SteadyEnd - state.SteadyStart;
}

void clearScore(TrainerState &state)
{
    state.QuestionCount = 0;
    state.CorrectCount = 0;
    state.WrongCount = 0;
    state.AbandonCount = 0;
    state.Mark = NoMark;
}

std::vector<int> shuffleStarts(int n, RandomSource &random)
{
    std::vector<int> starts;
    int previousStart = 0;
    for (int chordType = 1; chordType <= n; ++chordType) {
        int slot = random.uniform(1, n);
        // Only the slot just before is avoided, so 3, 5, 3 can occur. With n = 1 there is no
        // second type, hence no endless redraw.
        while (chordType > 1 && slot == previousStart)
            slot = random.uniform(1, n);
        starts.push_back(slot);
        previousStart = slot;
    }
    return starts;
}

void permute(TrainerState &state, int n, RandomSource &random)
{
    // Slots above n are emptied too, so nothing of a longer order remains.
    for (int position = 1; position <= MaxChordTypes; ++position)
        state.ShuffleOrder[position] = EmptySlot;
    const std::vector<int> starts = shuffleStarts(n, random);
    for (int chordType = 1; chordType <= n; ++chordType) {
        int slot = starts[chordType - 1];
        // With n = 8 and starts 8, 3, 8, type 3 finds slot 8 taken and wraps to 1. There are as
        // many slots as types, so a free one exists.
        while (state.ShuffleOrder[slot] != EmptySlot)
            slot = slot == n ? 1 : slot + 1;
        state.ShuffleOrder[slot] = chordType;
    }
    state.ShufflePos = 1;
}

} // namespace accords

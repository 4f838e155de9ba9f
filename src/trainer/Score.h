// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/TrainerState.h"

#include <string>
#include <vector>

namespace accords {

class RandomSource;

constexpr int SecondsPerDay = 24 * 3600;

// The texts of the six score labels as the score panel refresh writes them (UTF-8).
struct ScorePanelTexts {
    std::string questions; // Label3
    std::string correct;   // Label4
    std::string wrong;     // Label5
    std::string abandons;  // Label6
    std::string meanTime;  // Label7
    std::string mark;      // Label8
};

ScorePanelTexts afficheTexts(const TrainerState &state, char decimalSeparator);

// What the mark and mean-time recomputation writes into Label8 and Label7.
struct NoteTexts {
    std::string mark;     // Label8
    std::string meanTime; // Label7
};

// Recomputes Mark and, when no question is pending, adds the last question's reflection
// time to TotalReflection. Needs QuestionCount >= 1 and at least one judged press or abandon.
NoteTexts note(TrainerState &state, char decimalSeparator);

// TotalReflection over the questions asked, a pending question counting in the divisor
// only; 0 before the first question.
double meanReflectionSeconds(const TrainerState &state);

// The length of the last question in whole seconds, from the monotonic readings taken when
// it was asked and when it ended (midnight and clock changes do not count).
double reflectionSeconds(const TrainerState &state);

// Counters to 0 and Mark to NoMark: the score part of a reset.
void clearScore(TrainerState &state);

// The start slot of each chord type 1..n in turn: uniform over 1..n, each one different
// from the one before.
std::vector<int> shuffleStarts(int n, RandomSource &random);

// Fills ShuffleOrder with an order of the chord types 1..n (each placed at its start slot
// from shuffleStarts, or the next free one after it, wrapping) and sets ShufflePos to 1.
void permute(TrainerState &state, int n, RandomSource &random);

} // namespace accords

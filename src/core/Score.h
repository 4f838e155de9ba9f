// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TrainerState.h"

#include <string>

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

// The length of a question from two readings of the seconds since midnight. A question
// that runs over midnight still counts its true length (the readings wrap at 86400).
double reflectionSeconds(double questionStart, double questionEnd);

// Counters to 0 and Mark to NoMark: the score part of a reset.
void clearScore(TrainerState &state);

// Fills ShuffleOrder with an order of the chord types 1..n (linear probing from a random
// start, each start different from the previous one) and sets ShufflePos to 1.
void permute(TrainerState &state, int n, RandomSource &random);

} // namespace accords

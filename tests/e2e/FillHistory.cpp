// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a history with answers on past days through the program's own store and recorder,
// their clock set to each answer's day (the scenarios' injected clock):
//
//   accords_fill_history FILE NOW_UTC_MS < answers
//
// Each line of the standard input is one question: "DAYS_AGO TYPE right" (right at the
// first press) or "DAYS_AGO TYPE missed" (a wrong press, then the right one), asked at
// NOW_UTC_MS less DAYS_AGO days, in "+ retards et divers" (all 40 types in play). A line
// "DAYS_AGO formula INDEX TONIC" is a progression of the exercise "Enchaînements" instead:
// formula INDEX of the library in the key of TONIC (0 C .. 11) and the formula's mode, every
// chord right at the first press.
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/TrainerState.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

using namespace accords;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: accords_fill_history FILE NOW_UTC_MS < answers\n");
        return 2;
    }
    const std::int64_t now = std::stoll(argv[2]);
    std::int64_t at = now;
    HistoryStore store(argv[1], now);
    if (!store.available())
        return 1;
    {
        HistoryRecorder recorder(store, {[&at] { return at; }, [] { return std::int64_t{0}; }});
        TrainerState state;
        state.Category = 6;
        state.ChordTypeCount = 40;
        state.ChordNotes = "485255";
        std::int64_t daysAgo = 0;
        int type = 0;
        std::string how;
        int count = 0;
        std::string word;
        while (std::cin >> daysAgo >> word) {
            if (word == "formula") {
                int formula = 0;
                int tonic = 0;
                std::cin >> formula >> tonic;
                const ProgressionFormula &f = progressionFormulas().at(static_cast<std::size_t>(formula));
                std::vector<ProgressionChordRow> chords;
                for (const ChordInKey &c : f.chords) {
                    ProgressionChordRow row;
                    row.position = static_cast<int>(chords.size()) + 1;
                    row.level = f.level;
                    row.tonic = tonic;
                    row.mode = modeWord(f.mode);
                    row.degree = c.degree;
                    row.chordType = c.chordType;
                    row.chordNotes = "48556476";
                    row.pressCount = 1;
                    row.firstPressRight = true;
                    row.firstDegree = c.degree;
                    row.firstChordType = c.chordType;
                    row.outcome = 1;
                    chords.push_back(row);
                }
                if (!recordProgressionChords(store, now - daysAgo * 86'400'000, chords))
                    return 1;
                continue;
            }
            type = std::stoi(word);
            std::cin >> how;
            at = now - daysAgo * 86'400'000 + count++; // one millisecond apart, in the order given
            state.AskedChord = type;
            recorder.questionAsked(state);
            if (how == "missed") {
                state.ClickedCell = type % 40 + 1;
                recorder.pressJudged(state);
            }
            state.ClickedCell = type;
            recorder.pressJudged(state);
        }
        state.QuestionCount = count;
        recorder.seriesFinished(state);
    }
    return store.pendingWrites() == 0 ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's engine heard through the global Midi: 500 ms an arpeggio's note, 1000 ms a
// block chord, and TMidi's three jingles.
#pragma once

#include "trainer/QuestionSound.h"

namespace accords {

class MidiQuestionSound final : public QuestionSound {
public:
    void playChord(const std::string &chordNotes, bool arpeggiated) override;
    void playSuccess() override;
    void playFailure() override;
    void playAbandon() override;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// How the trainer's engine is heard: the question's chord and the three jingles. Each call
// returns once its sound has finished.
#pragma once

#include <string>

namespace accords {

class QuestionSound {
public:
    virtual ~QuestionSound() = default;

    // A chord-notes string (two digits a MIDI note, bass first), arpeggiated or struck at once.
    virtual void playChord(const std::string &chordNotes, bool arpeggiated) = 0;
    virtual void playSuccess() = 0;
    virtual void playFailure() = 0;
    virtual void playAbandon() = 0;
};

} // namespace accords

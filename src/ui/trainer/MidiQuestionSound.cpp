// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/MidiQuestionSound.h"

#include "midi/TMidi.h"

namespace accords {

namespace {
// Turns the engine's sound requests into calls on the global Midi: a chord goes out as an arpeggio
// or a block with the matching duration below, and the outcome sounds pass straight through.
constexpr int ArpeggioNoteMilliseconds = 500;
constexpr int BlockChordMilliseconds = 1000;
} // namespace

void MidiQuestionSound::playChord(const std::string &chordNotes, bool arpeggiated)
{
    if (arpeggiated)
        Midi->PlayArpeggio(chordNotes, ArpeggioNoteMilliseconds);
    else
        Midi->PlayBlock(chordNotes, BlockChordMilliseconds);
}

void MidiQuestionSound::playSuccess()
{
    Midi->PlaySuccess();
}

void MidiQuestionSound::playFailure()
{
    Midi->PlayFailure();
}

void MidiQuestionSound::playAbandon()
{
    Midi->PlayAbandon();
}

} // namespace accords

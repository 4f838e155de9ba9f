// SPDX-License-Identifier: GPL-3.0-or-later
// Chords played on a MIDI keyboard answer the progression window's chord by its degree and figure at once.
#pragma once

#include "ui/keyboard/PlayedChords.h"

#include <vector>

class QLabel;

namespace accords {

class ProgressionWindow;

// While a progression is pending, a chord played is the press of its degree (its root in the
// key) then of its figure's cell, through the window's AnswerTarget, so that it is judged,
// counted, sounded and kept exactly as those two presses are. A chord that names
// no figure of the grid's rows in play, or whose root is not a degree of the key, is not
// judged: a label in the score's style says "Non reconnu : " and the notes heard. A single
// pitch class is never an answer. Made on the window's thread; the window must outlive it.
class ProgressionKeyboardAnswers : public PlayedChords {
    Q_OBJECT
public:
    explicit ProgressionKeyboardAnswers(ProgressionWindow &window, QObject *parent = nullptr);

    void chordPlayed(const std::vector<int> &notes) override;

    QLabel *unrecognisedLabel() const { return m_unrecognised; }

private:
    ProgressionWindow &m_window;
    QLabel *m_unrecognised = nullptr;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// Chords played on a MIDI keyboard answer the pending question as a press on their cell would.
#pragma once

#include "midi/KeyboardThru.h"
#include "trainer/NoteGrouping.h"

#include <QObject>

#include <functional>
#include <vector>

class QLabel;

namespace accords {

class TForm1;
struct TrainerState;

// Keys are gathered into chords (NoteGrouping). While a question is pending, a chord that names
// a chord type of the grid's rows in play is a left press at the centre of its cell, through
// the window's own FormMouseDown, so that jingles, counts and history follow; one that names
// no type, or a type whose row is not shown, is not judged: a label in the score panel's style
// says "Non reconnu : " and the notes heard. A single note (one pitch class) is never an
// answer, and nothing is judged while no question is pending. Made on the window's thread;
// the window must outlive it.
class KeyboardAnswers : public QObject {
    Q_OBJECT
public:
    KeyboardAnswers(TForm1 &form, TrainerState &state, QObject *parent = nullptr);

    // Told the notes of a chord just before it is judged as a press (the history keeps them).
    void setNotesObserver(std::function<void(const std::vector<int> &notes)> observer)
    {
        m_notesObserver = std::move(observer);
    }

    // From any thread: the key goes to the window's thread, keys in the order they came.
    void postKey(const KeyEvent &key);
    // On the window's thread.
    void takeKey(const KeyEvent &key);
    // A chord complete: judged as described above.
    void chordPlayed(const std::vector<int> &notes);
    // The keyboard went away or changed: keys down are forgotten.
    void forgetKeys() { m_grouping.clear(); }

    QLabel *unrecognisedLabel() const { return m_unrecognised; }

private:
    void showUnrecognised(const std::vector<int> &notes);

    TForm1 &m_form;
    TrainerState &m_state;
    NoteGrouping m_grouping;
    QLabel *m_unrecognised = nullptr;
    std::function<void(const std::vector<int> &)> m_notesObserver;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of a MIDI keyboard gathered into chords on the window's thread, for a window that judges them.
#pragma once

#include "midi/KeyboardThru.h"
#include "trainer/NoteGrouping.h"

#include <QObject>
#include <QString>

#include <vector>

namespace accords {

// Keys come from the input's thread (postKey) and are taken on the window's thread in the
// order they came, gathered into chords (NoteGrouping): each chord complete goes to
// chordPlayed, which the window's answers define.
class PlayedChords : public QObject {
    Q_OBJECT
public:
    explicit PlayedChords(QObject *parent = nullptr) : QObject(parent) {}

    // From any thread: the key goes to the window's thread.
    void postKey(const KeyEvent &key);
    // On the window's thread.
    void takeKey(const KeyEvent &key);
    // The keyboard went away or changed: keys down are forgotten.
    void forgetKeys() { m_grouping.clear(); }

    // A chord complete, its notes as played.
    virtual void chordPlayed(const std::vector<int> &notes) = 0;

    // "Non reconnu : do mi sol♯": what a window says of notes that answer nothing.
    static QString unrecognisedText(const std::vector<int> &notes);

private:
    NoteGrouping m_grouping;
};

} // namespace accords

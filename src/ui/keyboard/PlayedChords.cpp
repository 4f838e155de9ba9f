// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/PlayedChords.h"

#include "theory/ChordRecognition.h"

namespace accords {

// Carries each key to the window's thread in a queued call that holds its own copy, then lets
// NoteGrouping gather them: a press only adds a note, while a release may complete the chord
// handed to chordPlayed.
void PlayedChords::postKey(const KeyEvent &key)
{
    QMetaObject::invokeMethod(this, [this, key] { takeKey(key); }, Qt::QueuedConnection);
}

void PlayedChords::takeKey(const KeyEvent &key)
{
    if (key.down) {
        m_grouping.noteOn(key.note, key.milliseconds);
        return;
    }
    if (const std::optional<std::vector<int>> chord = m_grouping.noteOff(key.note))
        chordPlayed(*chord);
}

QString PlayedChords::unrecognisedText(const std::vector<int> &notes)
{
    return QString::fromUtf8("Non reconnu : ") + QString::fromStdString(frenchNoteNames(notes));
}

} // namespace accords

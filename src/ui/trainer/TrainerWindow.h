// SPDX-License-Identifier: GPL-3.0-or-later
// What the additions of the full trainer may ask of the trainer's window beyond TrainerControl:
// a place in its settings menu and a lock on the entries that change the series, its answer
// grid to draw over and take keys on, a press on the grid before it answers, and short notes
// in the window's own looks. No addition names a control of the window: they ask here.
#pragma once

#include "trainer/TrainerControl.h"

#include <Qt>

#include <functional>

class QAction;
class QFont;
class QPoint;
class QString;
class QWidget;

namespace accords {

class PictureBox;

class TrainerWindow : public TrainerControl {
public:
    // The window, as the parent of the additions' labels, dialogs and windows.
    virtual QWidget &widget() = 0;
    // The answer grid's picture; its pixels are the grid's (AnswerGrid.h).
    virtual PictureBox &answerGrid() = 0;
    // What an added entry does: an entry that changes the series (a set of chords, a day
    // session, a review) is locked with the window's own by lockSeriesSettings.
    enum class EntryRole { Other, ChangesSeries };
    // Appends an entry, named `objectName`, at the end of the settings menu.
    virtual QAction *addSettingsEntry(const QString &text, const QString &objectName,
                                      EntryRole role = EntryRole::Other) = 0;
    // With a reason: every settings entry that would change or restart the series (the
    // families, the widths, the styles, "Barème à zéro", "Choix du timbre", the added entries
    // that change it) is disabled, the reason shown first in the menu and on "Paramètres";
    // empty: each entry back as it was. Nothing is locked until asked.
    virtual void lockSeriesSettings(const QString &reason) = 0;
    // Enables what a run without options keeps disabled: every family, width and style, and
    // "Choix du timbre", which then calls chooseInstrument.
    virtual void enableFullSettings(std::function<void()> chooseInstrument) = 0;

    // Sees every press on the answer grid before it answers; a press it takes (true) goes no
    // further. Without one, every press answers, whatever its button.
    using PressInterceptor = std::function<bool(Qt::MouseButton button, int x, int y)>;
    virtual void setPressInterceptor(PressInterceptor interceptor) = 0;
    // Cells that answer nothing, as a press on a greyed cell answers nothing: answerCell
    // ignores them, and a keyboard says what it heard instead. Without it every cell answers.
    virtual void setRefusedCells(std::function<bool(int cell)> refused) = 0;
    virtual bool refusesCell(int cell) const = 0;
    // The answer grid takes the focus in turn, after "?" and before STOP.
    virtual void putGridInFocusOrder() = 0;

    // A note just after the playing style's label, in its look ("Révision"); empty: none.
    virtual void showStyleNote(const QString &text) = 0;
    // A note in the score panel, on the mark's line, in its look ("Non reconnu : do mi");
    // empty: none.
    virtual void showScoreNote(const QString &text) = 0;
    // Where a panel of an addition's own starts, just after the playing style's label, and the
    // font of that label's line, for additions whose texts need a label of their own.
    virtual QPoint styleNotePlace() const = 0;
    virtual QFont styleNoteFont() const = 0;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation mode of "Enchaînements": a panel over the window's answer controls where the student writes the bass, the soprano and the figures on the grand staff.
#pragma once

#include "trainer/dictation/DictationExercise.h"
#include "ui/progressions/DictationSettingsFile.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/progressions/GridInKey.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace accords {

class AnswerGridKeyboard;
class PictureBox;

// "?" (Space or Enter on it) plays the cadence, a beat of rest and the progression; the staff
// then takes the focus with its first measure's bass and soprano given. On the staff: the
// letters C D E F G A B (or the buttons "do" .. "si" under it) write that note in the current
// voice, Up/Down a semitone, Ctrl+Up/Down an octave, Left/Right another measure, Tab the
// soprano, then the grid for the measure's figure (arrows and Enter there; Tab back to the
// bass); a figure chosen, the cursor goes on to the next measure's bass. The grid's cells show
// the figure each chord type takes over the measure's bass in the key. Delete clears, Enter
// corrects once every measure is written (else it names the first measure still lacking
// something and puts the cursor there), Escape gives up. Space hears the progression again,
// Shift+C the cadence, Shift+B the bass, while hearings are left; once they are spent the
// loudspeaker, "Cadence" and "Basse" are greyed. A click on a line or space writes its note,
// a click on a note selects it. What was refused, and why, shows under the cursor's text
// ("mesure 3, soprano : fa dièse 4"), which is also the staff's accessible name.
class DictationPanel : public QWidget {
    Q_OBJECT
public:
    // Covers its parent (the progression window) but for its settings button. settingsPath
    // keeps the mode and the hearings; empty for none.
    DictationPanel(ProgressionSound &sound, RandomSource &random, char decimalSeparator, const QString &settingsPath,
                   QWidget *parent);

    // Appends the answer's mode and "Écoutes" to the window's Paramètres menu; settingsButton
    // stays usable over the panel.
    void addSettingsEntries(QMenu *menu, QWidget *settingsButton);
    // The exercise's level, modes, tempo and style, as the window's menu sets them.
    void setProgressionSettings(const ProgressionSettings &settings);

    bool dictationMode() const { return m_settings.dictation; }
    void setDictationMode(bool dictation);
    void setHearingLimit(int limit);

    // The history observes it (DictationExercise::addObserver): the panel draws and forwards.
    DictationExercise &exercise() { return m_exercise; }
    void ask();
    void ask(const Progression &progression);
    bool correct();
    void giveUp();
    // The figure (a cell of the grid, 1 .. 40) of the measure under the cursor.
    void pressFigure(int chordType);
    // Keys of the MIDI keyboard, one or several played together (DictationExercise::playNotes).
    void notesPlayed(const std::vector<int> &notes);
    // What cell (1 .. 40) of the grid shows: over the measure's written bass, the figure of that
    // chord type in the key; else the grid's own.
    std::string cellFigure(int cell) const;

    QLabel *keyLabel = nullptr;
    QLabel *hearingsLabel = nullptr;
    QLabel *cursorLabel = nullptr;
    QLabel *messageLabel = nullptr;
    QLabel *countsLabel = nullptr;
    QLabel *markLabel = nullptr;
    QPushButton *questionButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *replayButton = nullptr;
    QPushButton *cadenceButton = nullptr;
    QPushButton *bassButton = nullptr;
    QPushButton *correctButton = nullptr;
    PictureBox *grid = nullptr;
    AnswerGridKeyboard *gridKeyboard = nullptr;
    GrandStaffView *staff = nullptr;
    std::array<QPushButton *, 7> noteButtons{}; // "do" .. "si" under the staff

signals:
    void modeChanged(bool dictation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    bool staffKey(const QKeyEvent &key);
    void entered(const EntryResult &result);
    void hear(bool heard);
    void ended();
    void refresh();
    void placeGrid();
    void showGrid();
    void openGrid();
    int cellsInPlay() const;
    std::vector<StaffMeasure> staffMeasures() const;
    void saveSettings();

    DictationExercise m_exercise;
    char m_decimalSeparator;
    std::optional<DictationSettingsFile> m_settingsFile;
    DictationSettings m_settings;
    QWidget *m_settingsButton = nullptr;
    QAction *m_degreesEntry = nullptr;
    QAction *m_dictationEntry = nullptr;
    std::vector<QAction *> m_hearingEntries;
    std::vector<QWidget *> m_disabled; // the window's controls put aside under the panel
    std::unique_ptr<GridInKey> m_gridInKey;
};

} // namespace accords

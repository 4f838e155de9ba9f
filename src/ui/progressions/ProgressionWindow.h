// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Enchaînements": asks progressions, takes each chord's degree and figure, shows the score and the written answer.
#pragma once

#include "trainer/progression/ProgressionExercise.h"

#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace accords {

class AnswerGridKeyboard;
class DictationPanel;
class GrandStaffView;
class PictureBox;
class ProgressionSettingsFile;

// The trainer's look: its colours, fonts, glyphs and answer grid. "?" (the window opens with
// the focus on it) asks; a row of slots shows "?" for each chord until it is answered; the
// degree buttons I to VII (or keys 1 to 7 anywhere in the window) choose a degree, a cell of
// the grid (a click, or the grid's keyboard) its figure and judges the pair; STOP or Escape
// gives up. A right press on a slot plays its chord. "Paramètres" chooses level, modes,
// tempo and style, kept in the settings file when one is given.
class ProgressionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 640;
    static constexpr int WindowHeight = 724;

    // What to keep of a progression that ended (answered or given up), or that the window
    // closed on (its chords not answered yet left open).
    using ProgressionEnded = std::function<void(const ProgressionExercise &exercise)>;

    ProgressionWindow(ProgressionSound &sound, const Clock &clock, RandomSource &random, char decimalSeparator,
                      ProgressionSettingsFile *settingsFile = nullptr, QWidget *parent = nullptr);
    ~ProgressionWindow() override;

    void setProgressionEnded(ProgressionEnded ended) { m_ended = std::move(ended); }

    const ProgressionExercise &exercise() const { return m_exercise; }
    // The settings as the menu shows them; saved when a file is given.
    void applySettings(const ProgressionSettings &settings);

    // "?": draws a progression and asks it; ask(progression) asks that one.
    void askProgression();
    void ask(const Progression &progression);
    void pressDegree(int degree);
    void pressFigure(int chordType);
    void giveUp();

    // How many cells of the grid are in play: its rows from the first to the level's last.
    int cellsInPlay() const;

    // The dictation mode's panel, shown over the window's answer controls in that mode.
    DictationPanel *dictationPanel() const { return m_dictation; }

    QPushButton *questionButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *replayButton = nullptr;
    QPushButton *cadenceButton = nullptr;
    QPushButton *bassButton = nullptr;
    QPushButton *settingsButton = nullptr;
    QMenu *settingsMenu = nullptr;
    QLabel *keyLabel = nullptr;
    std::array<QLabel *, LongestFormula> slotLabels{};
    std::array<QPushButton *, 7> degreeButtons{};
    PictureBox *grid = nullptr;
    AnswerGridKeyboard *gridKeyboard = nullptr;
    QLabel *progressionsLabel = nullptr;
    QLabel *rightFirstLabel = nullptr;
    QLabel *wrongLabel = nullptr;
    QLabel *givenUpLabel = nullptr;
    QLabel *markLabel = nullptr;
    QLabel *meanTimeLabel = nullptr;
    GrandStaffView *staff = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildSettingsMenu();
    void afterAsk();
    void ended();
    void refresh();
    void placeGrid();
    void gridPressed(Qt::MouseButton button, int x, int y);

    ProgressionExercise m_exercise;
    char m_decimalSeparator;
    ProgressionSettingsFile *m_settingsFile;
    ProgressionEnded m_ended;
    bool m_endedKept = true; // the progression asked last went to m_ended
    std::array<QAction *, ProgressionLevels> m_levelEntries{};
    std::array<QAction *, 3> m_modeEntries{};
    std::vector<QAction *> m_tempoEntries;
    std::array<QAction *, 2> m_styleEntries{};
    DictationPanel *m_dictation = nullptr;
};

} // namespace accords

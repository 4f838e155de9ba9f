// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Enchaînements": asks progressions, takes each chord's degree and figure, shows the score and the written answer.
#pragma once

#include "trainer/AnswerTarget.h"
#include "trainer/progression/ProgressionExercise.h"
#include "ui/progressions/GridInKey.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProxyStyle;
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
// the grid (a click, or the grid's keyboard) its figure and judges the pair; a wrong pair
// says beside the score whether the degree or the figure was wrong. STOP or Escape gives up;
// R replays, C plays the cadence, B the bass. A slot takes the focus (Left and Right move it,
// Enter plays its chord, as a right press does). "Paramètres" chooses level, modes, tempo and
// style, kept in the settings file when one is given; they apply from the next progression.
// Nothing the window plays blocks it: every control works while the sound goes on, and STOP
// or closing silences it at once. The window shows what the exercise tells it
// (ProgressionObserver) and takes answers through AnswerTarget.
class ProgressionWindow : public QWidget, public AnswerTarget, private ProgressionObserver {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 640;
    static constexpr int WindowHeight = 752; // the dictation's note buttons under the staff

    ProgressionWindow(ProgressionSound &sound, const Clock &clock, RandomSource &random, char decimalSeparator,
                      ProgressionSettingsFile *settingsFile = nullptr, QWidget *parent = nullptr);
    ~ProgressionWindow() override;

    const ProgressionExercise &exercise() const { return m_exercise; }
    // Another observer of the exercise (the history), told after the window; it must outlive
    // the window.
    void addProgressionObserver(ProgressionObserver &observer) { m_exercise.addObserver(observer); }
    // The settings as the menu shows them; saved when a file is given.
    void applySettings(const ProgressionSettings &settings);

    // "?": draws a progression and asks it; ask(progression) asks that one.
    void askProgression();
    void ask(const Progression &progression);
    void pressDegree(int degree);
    void pressFigure(int chordType);
    void giveUp();

    // AnswerTarget: a cell of the grid in play judged with the degree chosen; a degree.
    void answerCell(int cell) override;
    void answerDegree(int degree) override { pressDegree(degree); }
    bool awaitsAnswer() const override { return m_exercise.pending(); }

    // How many cells of the grid are in play: its rows from the first to the last of the
    // level in play (the pending progression's, else the one chosen).
    int cellsInPlay() const;
    // What cell (1 .. 40) of the grid shows: once a degree is chosen, the figure its chord type
    // takes on that degree in the key (gridFigureInKey), else the grid's own.
    std::string cellFigure(int cell) const;
    // What slot i shows: "?", or its degree and figures in the key ("V ♯", "II 6 5").
    QString slotText(int i) const;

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
    QLabel *wrongPartLabel = nullptr; // "Degré faux" or "Chiffrage faux" after a wrong pair
    GrandStaffView *staff = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ProgressionObserver
    void progressionAsked(const ProgressionExercise &exercise) override;
    void degreeChosen(const ProgressionExercise &exercise) override;
    void pressWrong(const ProgressionExercise &exercise) override;
    void chordDone(const ProgressionExercise &exercise, int slot) override;
    void progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how) override;
    void settingsChanged(const ProgressionExercise &exercise) override;

    void buildControls();
    void buildSettingsMenu();
    void showSettings();
    void showSlot(int slot);
    void showSlots();
    void showDegrees();
    void showGrid();
    void showScore();
    void showButtons();
    void placeGrid();
    void gridPressed(Qt::MouseButton button, int x, int y);
    bool slotKeyPressed(int slot, int key);

    ProgressionExercise m_exercise;
    char m_decimalSeparator;
    ProgressionSettingsFile *m_settingsFile;
    QProxyStyle *m_focusFrameStyle = nullptr;
    std::array<QAction *, ProgressionLevels> m_levelEntries{};
    std::array<QAction *, 3> m_modeEntries{};
    std::vector<QAction *> m_tempoEntries;
    std::array<QAction *, 2> m_styleEntries{};
    DictationPanel *m_dictation = nullptr;
    std::unique_ptr<GridInKey> m_gridInKey;
};

} // namespace accords

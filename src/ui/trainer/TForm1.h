// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RegionalSettings.h"
#include "trainer/TrainerEngine.h"
#include "trainer/TrainerView.h"
#include "ui/trainer/TrainerWindow.h"
#include "ui/trainer/MidiQuestionSound.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace accords {

class Clock;
class PictureBox;
class RandomSource;
class ResultsLog;
class XorRectangle;
struct TrainerState;

// The trainer's one window: a fixed, borderless 640 x 480 panel holding every control.
// Its handlers call the engine's operations (TrainerEngine), which take the documented steps
// in their order and show them through TrainerView, implemented here with the named
// controls. Sound goes through the global Midi. The additions reach the trainer through
// TrainerWindow (TrainerControl and AnswerTarget among it) and the engine's events. The
// implementation is split by subject: TForm1.cpp (building, window events),
// TForm1View.cpp, TForm1QuestionCycle.cpp, TForm1SettingsMenu.cpp, TForm1Additions.cpp.
class TForm1 : public QWidget, public TrainerWindow, public TrainerView {
    Q_OBJECT
public:
    TForm1(TrainerState &state, const Clock &clock, RandomSource &random, ResultsLog &resultsLog,
           const RegionalSettings &regionalSettings, QWidget *parent = nullptr);

    // TrainerControl and AnswerTarget
    const TrainerState &trainerState() const override { return m_state; }
    void addTrainerObserver(TrainerObserver &observer) override;
    void removeTrainerObserver(TrainerObserver &observer) override;
    bool applySettings(const SeriesSettings &settings) override;
    bool finishSeries() override;
    void setQuestionOrder(const std::vector<int> &chordTypes) override;
    void playInQuestionStyle(const std::string &notes) override;
    int answerShown() const override;
    void answerCell(int cell) override;
    bool awaitsAnswer() const override;

    // TrainerWindow
    QWidget &widget() override { return *this; }
    PictureBox &answerGrid() override { return *Image1; }
    QAction *addSettingsEntry(const QString &text, const QString &objectName,
                              EntryRole role = EntryRole::Other) override;
    void lockSeriesSettings(const QString &reason) override;
    void enableFullSettings(std::function<void()> chooseInstrument) override;
    void setPressInterceptor(PressInterceptor interceptor) override { m_pressInterceptor = std::move(interceptor); }
    void setRefusedCells(std::function<bool(int cell)> refused) override { m_refusedCells = std::move(refused); }
    bool refusesCell(int cell) const override { return m_refusedCells && m_refusedCells(cell); }
    void putGridInFocusOrder() override;
    void showStyleNote(const QString &text) override;
    void showScoreNote(const QString &text) override;
    QPoint styleNotePlace() const override;
    QFont styleNoteFont() const override;

    // TrainerView: the engine's steps seen on the controls.
    void showScore(const ScorePanelTexts &texts) override;             // affiche
    void showMarkAndMeanTime(const NoteTexts &texts) override;        // note's labels
    void showAnswer(int chordType) override;                          // inversionvideo
    void hideAnswer() override;
    void setFresh() override;
    void setAsking() override;
    void hideGiveUp() override;
    void showQuestionButton() override;
    void showGridRows(int chordTypeCount) override;
    void showVoicingWidth(VoicingWidth width) override;
    void showPlayingStyle(PlayingStyle style) override;
    void showRecordFailure(const std::string &failureText) override;

    // Places the window in the middle of the screen (never above or left of its corner).
    void centreOnScreen();

    // Controls, named as in the window's layout, with the role of each.
    QFrame *Bevel3 = nullptr;       // the etched frame around the window's content
    QLabel *Label2 = nullptr;       // the voicing width, " Positions réduites "...
    QLabel *Label3 = nullptr;       // score panel: questions asked
    QLabel *Label4 = nullptr;       // score panel: right answers
    QLabel *Label5 = nullptr;       // score panel: wrong presses
    QLabel *Label6 = nullptr;       // score panel: questions given up
    QLabel *Label7 = nullptr;       // score panel: mean reflection time
    QLabel *Label8 = nullptr;       // score panel: the mark out of 20
    QLabel *Label9 = nullptr;       // the playing style, " Accords arpégés "...
    QLabel *Label11 = nullptr;      // the title on blue
    PictureBox *Image1 = nullptr;   // the answer grid: a press in it answers
    XorRectangle *Shape1 = nullptr; // the highlight of the right cell, in inverse video
    QPushButton *BitBtn1 = nullptr; // "?": asks a question
    QPushButton *BitBtn3 = nullptr; // STOP: gives the question up
    QPushButton *BitBtn4 = nullptr; // the loudspeaker: plays the chord again
    QPushButton *BitBtn5 = nullptr; // close: writes the series' record and quits
    QPushButton *Button25 = nullptr; // "Paramètres": opens the settings menu PopupMenu1

    // The settings menu and its entries, in order.
    QMenu *PopupMenu1 = nullptr;
    QAction *Ascendants1 = nullptr;
    QAction *Descendants1 = nullptr;
    QAction *Ascendantsetdescendants1 = nullptr;
    QAction *Simultans1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N1 = nullptr;
    QAction *Facile4intervalles1 = nullptr;
    QAction *reduites = nullptr;
    QAction *moyennes = nullptr;
    QAction *Larges = nullptr;
    QAction *SurMesure1 = nullptr;
    QAction *plaques = nullptr;
    QAction *arpeg = nullptr;
    QAction *N3 = nullptr;
    QAction *Barmezro1 = nullptr;
    QAction *Choixdutimbre = nullptr;

    // Window events
    void FormCreate();
    void BitBtn5Click();
    void Button25Click();

    // The question cycle
    void BitBtn1Click();
    void BitBtn4Click();
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void BitBtn3Click();

    // The settings menu's handlers
    void Ascendants1Click();
    void Descendants1Click();
    void Ascendantsetdescendants1Click();
    void Simultans1Click();
    void N2Click();
    void N1Click();
    void reduitesClick();
    void moyennesClick();
    void LargesClick();
    void plaquesClick();
    void arpegClick();
    void Barmezro1Click();

    // Where Button25Click opens the menu, in screen coordinates.
    QPoint settingsMenuPosition() const;

protected:
    // A focused button that hides leaves the keyboard focus with the window itself, no
    // control focused: Space typed during a chord then does nothing, where Qt would hand
    // the focus on to the next button (the close button, after "?"). Tab moves on from
    // the start of the focus order.
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void buildSettingsMenu();
    void bindEvents();
    void setLabelText(QLabel *label, const std::string &utf8Text);
    void fitToText(QLabel *label);
    // A settings choice: the series' record, then `change` applied to the settings in force.
    void chooseSettings(const std::function<void(SeriesSettings &)> &change);
    // Sauveresul's line: the failure's text when the results file could not be written.
    std::optional<std::string> appendRecord(const TrainerState &state);
    QLabel *noteLabel(QLabel *&label, const char *objectName, const QLabel *lookOf);

    TrainerState &m_state;
    const Clock &m_clock;
    ResultsLog &m_resultsLog;
    RegionalSettings m_regionalSettings;
    MidiQuestionSound m_sound;
    TrainerEngine m_engine;
    PressInterceptor m_pressInterceptor;
    std::function<bool(int cell)> m_refusedCells;
    std::function<void()> m_chooseInstrument;
    QLabel *m_styleNote = nullptr; // made when first shown
    QLabel *m_scoreNote = nullptr; // made when first shown
    std::vector<QAction *> m_seriesEntries; // the added entries that change the series
    // While locked: the reason's entry, and each locked entry with its state before.
    QAction *m_lockReason = nullptr;
    std::vector<std::pair<QAction *, bool>> m_lockedEntries;
};

} // namespace accords

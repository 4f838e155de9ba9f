// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RegionalSettings.h"

#include <QWidget>

#include <string>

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
// Its handlers keep the documented order of their steps; the computations live in core.
// Sound goes through the global Midi. The implementation is split by subject: TForm1.cpp
// (building, window events), TForm1Score.cpp, TForm1QuestionCycle.cpp, TForm1SettingsMenu.cpp.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(TrainerState &state, const Clock &clock, RandomSource &random, ResultsLog &resultsLog,
           const RegionalSettings &regionalSettings, QWidget *parent = nullptr);

    // Places the window in the middle of the screen (never above or left of its corner).
    void centreOnScreen();

    // Controls, named as in the window's layout.
    QFrame *Bevel3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label11 = nullptr;
    PictureBox *Image1 = nullptr;
    XorRectangle *Shape1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *Button25 = nullptr;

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
    void posepro();
    void Audition();
    void BitBtn4Click();
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void verifreponse();
    void BitBtn3Click();
    void inversionvideo();

    // The series and its score
    void init();
    void permute(int n);
    void affiche();
    void note();
    void maj();
    // Appends the series' record; false (after the error box) when the file failed.
    bool Sauveresul();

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

private:
    void buildControls();
    void buildSettingsMenu();
    void bindEvents();
    void setLabelText(QLabel *label, const std::string &utf8Text);
    void fitToText(QLabel *label);
    void chooseCategory(int category, int chordTypeCount);
    void choosePositionMode(int positionMode, const char *labelText);
    void chooseStyle(bool arpeggiated, const char *labelText);
    void showFileError(const std::string &failureText);

    TrainerState &m_state;
    const Clock &m_clock;
    RandomSource &m_random;
    ResultsLog &m_resultsLog;
    RegionalSettings m_regionalSettings;
};

} // namespace accords

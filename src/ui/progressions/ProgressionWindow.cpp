// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/ProgressionWindow.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "ui/platform/Fonts.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/FigureStack.h"
#include "ui/progressions/FocusFrameStyle.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/progressions/GridInKey.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWidgets.h"
#include "ui/trainer/AnswerGridAccessible.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/pictures/ButtonGlyphs.h"
#include "ui/trainer/TForm1Layout.h"

#include <QActionGroup>
#include <QProxyStyle>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace accords {

namespace {

// Builds the window where a progression's chords are found, and keeps it in step with m_exercise,
// which holds the state of the question. Presses on the buttons, the grid and the keys are passed
// to m_exercise; it reports back through the observer methods, from progressionAsked to
// progressionEnded, and these call the show methods, which draw from its current state. Settings
// go the same round: a menu entry changes a copy, and settingsChanged redraws and saves. The
// controls and the menu must exist before the window becomes an observer.
constexpr int SlotsTop = 62;
constexpr int SlotWidth = 68;
constexpr int SlotGap = 6;
constexpr int SlotHeight = 30;
constexpr int DegreesTop = 102;
constexpr int WrongPartLeft = 335; // beside "Note :", clear of its text
constexpr std::array<int, 8> Tempos = {40, 50, 60, 80, 100, 120, 140, 160};

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QLabel *scoreLabel(QWidget *parent, const char *name, int x, int y)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(labelFont());
    setColours(label, QColor(255, 0, 0), activeCaptionColour());
    label->setGeometry(x, y, 190, LabelHeight + 2);
    return label;
}

QPushButton *textButton(QWidget *parent, const char *name, const char *text, QRect geometry)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// settingsFile may be null: the exercise then starts on its own settings, nothing is saved, and
// the dictation panel gets an empty path.
ProgressionWindow::ProgressionWindow(ProgressionSound &sound, const Clock &clock, RandomSource &random,
                                     char decimalSeparator, ProgressionSettingsFile *settingsFile, QWidget *parent)
    : QWidget(parent, Qt::Window), m_exercise(sound, clock, random), m_decimalSeparator(decimalSeparator),
      m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("ProgressionWindow"));
    setWindowTitle(QString::fromUtf8("Enchaînements"));
    setAutoFillBackground(true);
    setColours(this, Qt::black, activeCaptionColour());
    setFont(windowFont());
    setFixedSize(WindowWidth, WindowHeight);
    // Made before buildControls, which hands it to the buttons. QWidget::setStyle does not take
    // ownership, so the window is made the parent of this one shared style.
    m_focusFrameStyle = new FocusFrameStyle;
    m_focusFrameStyle->setParent(this);
    installAnswerGridAccessibility(); // the grids' cells, each named for screen readers
    buildControls();
    buildSettingsMenu();
    // Observing starts once the controls and the menu are there: loaded settings that differ from
    // the exercise's come back through settingsChanged, which checks menu entries and resizes the
    // grid.
    m_exercise.addObserver(*this);
    if (m_settingsFile)
        m_exercise.setSettings(m_settingsFile->load());
    m_dictation = new DictationPanel(sound, random, decimalSeparator,
                                     m_settingsFile ? m_settingsFile->path() : QString(), this);
    // The panel adds its entries to the menu made by buildSettingsMenu, so it has to come after
    // it.
    m_dictation->addSettingsEntries(settingsMenu, settingsButton);
    connect(m_dictation, &DictationPanel::modeChanged, this, [this] {
        showSlots();
        showDegrees();
        showScore();
        showButtons();
    });
    // These calls draw the starting state. They are needed even when a file was loaded, as the
    // panel did not exist then and a mode it set while being made was not heard by the connection
    // above.
    showSettings();
    showSlots();
    showDegrees();
    showScore();
    showButtons();
    if (!m_dictation->dictationMode())
        questionButton->setFocus();
}

// Unregistered before leaving: leave() ends a pending progression and reports it, and the window
// must not redraw itself while it is being destroyed.
ProgressionWindow::~ProgressionWindow()
{
    m_exercise.removeObserver(*this);
    m_exercise.leave();
}

void ProgressionWindow::buildControls()
{
    auto *title = new QLabel(QString::fromUtf8("  Enchaînements  "), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(titleFont());
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    setColours(title, Qt::white, QColor(0, 0, 255));
    title->setGeometry(190, 10, 265, 18);

    keyLabel = new QLabel(this);
    keyLabel->setObjectName(QStringLiteral("keyLabel"));
    keyLabel->setFont(labelFont());
    keyLabel->setAutoFillBackground(true);
    setColours(keyLabel, QColor(0, 0, 255), Qt::white);
    keyLabel->setGeometry(20, 38, 250, LabelHeight + 4);

    for (std::size_t i = 0; i < slotLabels.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("slot%1").arg(i + 1));
        label->setFont(titleFont());
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Each slot starts SlotWidth + SlotGap = 74 pixels after the one before: the third (i = 2)
        // stands at 20 + 2 * 74 = 168.
        label->setGeometry(20 + static_cast<int>(i) * (SlotWidth + SlotGap), SlotsTop, SlotWidth, SlotHeight);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setToolTip(QString::fromUtf8("Clic droit, ou Entrée : entendre cet accord"));
        // A QLabel has no signal for presses or keys, so eventFilter handles them for the slots,
        // along with the redrawing when the focus comes or goes.
        label->installEventFilter(this);
        slotLabels[i] = label;
    }

    for (int degree = 1; degree <= 7; ++degree) {
        auto *button = textButton(this, "", degreeNumeral(degree),
                                  QRect(20 + (degree - 1) * 52, DegreesTop, 46, 24));
        button->setObjectName(QStringLiteral("degree%1").arg(degree));
        button->setFont(labelFont());
        // Qt toggles a checkable button on a click by itself; the state that counts is the
        // exercise's chosen degree, which showDegrees writes back to all seven.
        button->setCheckable(true);
        button->setAccessibleName(QString::fromUtf8("Degré %1").arg(QString::fromLatin1(degreeNumeral(degree))));
        button->setStyle(m_focusFrameStyle);
        connect(button, &QPushButton::clicked, this, [this, degree] { pressDegree(degree); });
        degreeButtons[static_cast<std::size_t>(degree - 1)] = button;
    }

    grid = new PictureBox(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setPicture(drawAnswerGridPicture());
    connect(grid, &PictureBox::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) { gridPressed(button, x, y); });
    // Made after the grid has its picture: GridInKey starts from an all-empty set, so showing an
    // empty set first draws nothing.
    m_gridInKey = std::make_unique<GridInKey>(*grid);
    // The keyboard gets a function and not a number, because the count of cells changes with the
    // level in play.
    gridKeyboard = new AnswerGridKeyboard(grid, [this] { return cellsInPlay(); });
    // Named once its keyboard is there: a screen reader's view of the grid is made at its first
    // event and needs the keyboard to list the cells.
    grid->setAccessibleName(QString::fromUtf8("Grille des accords"));
    // The keyboard reports a cell as a button and a point, as the mouse does, so both go through
    // gridPressed and obey the same limits.
    connect(gridKeyboard, &AnswerGridKeyboard::cellPressed, this,
            [this](Qt::MouseButton button, int x, int y) { gridPressed(button, x, y); });

    progressionsLabel = scoreLabel(this, "progressionsLabel", 39, ScoreTop);
    rightFirstLabel = scoreLabel(this, "rightFirstLabel", 39, ScoreTop + 16);
    wrongLabel = scoreLabel(this, "wrongLabel", 39, ScoreTop + 32);
    givenUpLabel = scoreLabel(this, "givenUpLabel", 235, ScoreTop);
    meanTimeLabel = scoreLabel(this, "meanTimeLabel", 235, ScoreTop + 16);
    markLabel = scoreLabel(this, "markLabel", 235, ScoreTop + 32);
    wrongPartLabel = scoreLabel(this, "wrongPartLabel", WrongPartLeft, ScoreTop + 32);
    // The usual 190 pixels would run from 335 to 525, under the replay and stop buttons; 95 end at
    // 430, short of the replay button at 437.
    wrongPartLabel->resize(95, wrongPartLabel->height());
    wrongPartLabel->hide();

    questionButton = glyphButton(this, "questionButton", drawQuestionGlyph(), QRect(534, ScoreTop, 37, 37),
                                 "Nouvel enchaînement");
    questionButton->setAutoDefault(true); // Enter asks too
    stopButton = glyphButton(this, "stopButton", drawStopGlyph(), QRect(482, ScoreTop + 1, 37, 37), "Abandonner");
    replayButton = glyphButton(this, "replayButton", drawLoudspeakerGlyph(), QRect(437, ScoreTop + 1, 37, 37),
                               "Réécouter");
    cadenceButton = textButton(this, "cadenceButton", "Cadence", QRect(437, ButtonsTop, 80, 22));
    bassButton = textButton(this, "bassButton", "Basse", QRect(525, ButtonsTop, 80, 22));
    settingsButton = textButton(this, "settingsButton", "Paramètres", QRect(20, ButtonsTop, 133, 22));
    for (QPushButton *button : {questionButton, stopButton, replayButton, cadenceButton, bassButton, settingsButton}) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setStyle(m_focusFrameStyle);
    }
    replayButton->setToolTip(QString::fromUtf8("Réécouter (R)"));
    cadenceButton->setToolTip(QString::fromUtf8("Cadence (C)"));
    bassButton->setToolTip(QString::fromUtf8("Basse (B)"));
    stopButton->setToolTip(QString::fromUtf8("Abandonner (Échap)"));

    connect(questionButton, &QPushButton::clicked, this, [this] { askProgression(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { giveUp(); });
    connect(replayButton, &QPushButton::clicked, this, [this] { m_exercise.replay(); });
    connect(cadenceButton, &QPushButton::clicked, this, [this] { m_exercise.replayCadence(); });
    connect(bassButton, &QPushButton::clicked, this, [this] { m_exercise.playBass(); });
    // settingsMenu is not made yet when this is connected. The lambda reads the member at the
    // click, after buildSettingsMenu has run, and opens the menu at the button's lower left
    // corner.
    connect(settingsButton, &QPushButton::clicked, this,
            [this] { settingsMenu->popup(settingsButton->mapToGlobal(QPoint(0, settingsButton->height()))); });

    staff = new GrandStaffView(this);
    staff->setObjectName(QStringLiteral("staff"));
    staff->move(20, StaffTop);
}

void ProgressionWindow::buildSettingsMenu()
{
    settingsMenu = new QMenu(this);
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    const auto group = [this](const char *name) {
        auto *g = new QActionGroup(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setExclusive(true);
        return g;
    };
    // Adds an exclusive choice to the menu. On a click it copies the current settings, lets chosen
    // change its one field and applies the whole, so the other fields keep their values. Qt does
    // not emit triggered on setChecked, so showSettings can check entries without applying them
    // again.
    const auto entry = [this](QActionGroup *g, const QString &text, auto chosen) {
        QAction *action = settingsMenu->addAction(text);
        action->setCheckable(true);
        g->addAction(action);
        connect(action, &QAction::triggered, this, [this, chosen] {
            ProgressionSettings s = m_exercise.settings();
            chosen(s);
            applySettings(s);
        });
        return action;
    };
    QActionGroup *levels = group("levels");
    static const std::array<const char *, ProgressionLevels> levelTexts = {
        "Niveau 1 : I, IV, V", "Niveau 2 : II, VI, quarte et sixte, VII", "Niveau 3 : septième de dominante",
        "Niveau 4 : autres septièmes, dominantes secondaires"};
    for (int level = 1; level <= ProgressionLevels; ++level)
        m_levelEntries[static_cast<std::size_t>(level - 1)] =
            entry(levels, QString::fromUtf8(levelTexts[static_cast<std::size_t>(level - 1)]),
                  [level](ProgressionSettings &s) { s.level = level; });
    settingsMenu->addSeparator();
    QActionGroup *modes = group("modes");
    // The places in this array, and in m_styleEntries below, are the indexes showSettings uses: 0
    // major, 1 minor, 2 both. Change them together.
    m_modeEntries[0] = entry(modes, QString::fromUtf8("Majeur"), [](ProgressionSettings &s) { s.modes = ModeChoice::Major; });
    m_modeEntries[1] = entry(modes, QString::fromUtf8("Mineur"), [](ProgressionSettings &s) { s.modes = ModeChoice::Minor; });
    m_modeEntries[2] = entry(modes, QString::fromUtf8("Majeur et mineur"),
                             [](ProgressionSettings &s) { s.modes = ModeChoice::Both; });
    settingsMenu->addSeparator();
    QMenu *tempoMenu = settingsMenu->addMenu(QString::fromUtf8("Tempo"));
    tempoMenu->setObjectName(QStringLiteral("tempoMenu"));
    QActionGroup *tempos = group("tempos");
    for (int tempo : Tempos) {
        // Written out without entry, which would add the action to settingsMenu and not to the
        // submenu. The number kept as the action's data is what showSettings compares with the
        // tempo.
        QAction *action = tempoMenu->addAction(QString::fromUtf8("%1 à la noire").arg(tempo));
        action->setCheckable(true);
        action->setData(tempo);
        tempos->addAction(action);
        connect(action, &QAction::triggered, this, [this, tempo] {
            ProgressionSettings s = m_exercise.settings();
            s.tempo = tempo;
            applySettings(s);
        });
        m_tempoEntries.push_back(action);
    }
    settingsMenu->addSeparator();
    QActionGroup *styles = group("styles");
    m_styleEntries[0] = entry(styles, QString::fromUtf8("Accords plaqués"), [](ProgressionSettings &s) { s.arpeggiated = false; });
    m_styleEntries[1] = entry(styles, QString::fromUtf8("Accords arpégés"), [](ProgressionSettings &s) { s.arpeggiated = true; });
}

void ProgressionWindow::applySettings(const ProgressionSettings &settings)
{
    m_exercise.setSettings(settings); // told back through settingsChanged when they change
}

void ProgressionWindow::settingsChanged(const ProgressionExercise &exercise)
{
    showSettings();
    // Without a file the settings last as long as the window.
    if (m_settingsFile)
        m_settingsFile->save(exercise.settings());
}

void ProgressionWindow::showSettings()
{
    const ProgressionSettings &settings = m_exercise.settings();
    // The level must lie in 1 .. ProgressionLevels, as it is used as an index with no check here:
    // level 1 is entry 0.
    m_levelEntries[static_cast<std::size_t>(settings.level - 1)]->setChecked(true);
    m_modeEntries[settings.modes == ModeChoice::Major ? 0 : settings.modes == ModeChoice::Minor ? 1 : 2]->setChecked(true);
    m_styleEntries[settings.arpeggiated ? 1 : 0]->setChecked(true);
    for (QAction *action : m_tempoEntries)
        action->setChecked(action->data().toInt() == settings.tempo);
    placeGrid();
    // Null while the constructor applies the loaded settings; the constructor calls showSettings
    // again once the panel is made, so the panel still receives them.
    if (m_dictation)
        m_dictation->setProgressionSettings(settings);
}

// Counts by levelInPlay and not by settings().level: a level chosen during a progression waits for
// its end, and the cells offered must not change under the question.
int ProgressionWindow::cellsInPlay() const
{
    return lastGridRowOfLevel(m_exercise.levelInPlay()) * GridColumns;
}

void ProgressionWindow::placeGrid()
{
    const int rows = cellsInPlay() / GridColumns;
    // The box keeps its width and is cut in height to the rows in play, plus one pixel, so the
    // rows of higher levels are out of sight.
    grid->setGeometry(Image1Left, GridTop, Image1Width, rows * RowHeight + 1);
    // With fewer rows the framed cell may lie in a part now cut off, so the frame goes back to the
    // first cell.
    if (gridKeyboard->framedCell() > cellsInPlay())
        gridKeyboard->setFramedCell(1);
}

// Does nothing while a progression is pending, as does ask below, so a question under way is not
// replaced. It must be finished or given up first.
void ProgressionWindow::askProgression()
{
    if (!m_exercise.pending())
        m_exercise.ask();
}

void ProgressionWindow::ask(const Progression &progression)
{
    if (!m_exercise.pending())
        m_exercise.ask(progression);
}

void ProgressionWindow::progressionAsked(const ProgressionExercise &exercise)
{
    // The staff may still show the written answer of the progression before.
    staff->clear();
    const QString key = QString::fromUtf8("Tonalité : ") + fromUtf8(keyName(exercise.progression().key));
    keyLabel->setText(key);
    keyLabel->setAccessibleName(key);
    wrongPartLabel->hide();
    placeGrid();
    showSlots();
    showDegrees();
    showScore();
    showButtons();
    gridKeyboard->setFramedCell(1);
    // showButtons has just hidden questionButton, which takes the focus at the end of each
    // progression. From the grid, keys it does not use go up to keyPressEvent, so the digits still
    // choose a degree.
    grid->setFocus();
}

void ProgressionWindow::pressDegree(int degree)
{
    m_exercise.pressDegree(degree);
}

void ProgressionWindow::degreeChosen(const ProgressionExercise &)
{
    showDegrees();
}

void ProgressionWindow::pressFigure(int chordType)
{
    m_exercise.pressFigure(chordType);
}

void ProgressionWindow::answerCell(int cell)
{
    // A cell's number is also its chord type's number, so it is passed on unchanged. Cells past
    // the last row in play are ignored.
    if (cell >= 1 && cell <= cellsInPlay())
        pressFigure(cell);
}

void ProgressionWindow::pressWrong(const ProgressionExercise &exercise)
{
    wrongPartLabel->setText(QString::fromUtf8(exercise.lastWrongPart() == WrongPart::Degree ? "Degré faux"
                                                                                            : "Chiffrage faux"));
    wrongPartLabel->show();
    // markLabel's box runs from 235 to 425 and overlaps this label, which starts at 335, so this
    // one is put on top.
    wrongPartLabel->raise();
    showScore();
}

void ProgressionWindow::chordDone(const ProgressionExercise &exercise, int slot)
{
    wrongPartLabel->hide();
    showSlot(slot);
    // While pending, activeSlot is already the next chord: its slot has to be lit, and the degrees
    // and the grid follow the new chord's choice. After the last chord there is no slot to light.
    if (exercise.pending()) {
        showSlot(exercise.activeSlot());
        showDegrees();
        gridKeyboard->setFramedCell(1);
    }
    showScore();
}

void ProgressionWindow::giveUp()
{
    m_exercise.giveUp();
}

// Called when the last chord is done, when the progression is given up and when the window leaves
// it. With nothing pending any more, showDegrees disables the degree buttons and gives the grid
// back its own figures.
void ProgressionWindow::progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how)
{
    placeGrid(); // the level chosen meanwhile now holds
    showSlots();
    showDegrees();
    showButtons();
    if (how == ProgressionEnd::Left)
        return; // closed on it: shown again, the window asks anew, its answer not written out
    staff->setProgression(exercise.progression());
    // showButtons has made the button visible again, so it can take the focus, and Enter asks the
    // next progression.
    questionButton->setFocus();
}

void ProgressionWindow::gridPressed(Qt::MouseButton button, int x, int y)
{
    // A point at or left of GridLeft is not in a cell and is dropped before hitTest; buttons other
    // than the left one do not answer.
    if (button != Qt::LeftButton || x <= GridLeft)
        return;
    answerCell(hitTest(x, y));
}

// Draws slot i from the exercise's state alone, so it can be called at any time, a mere change of
// focus included. i must be a valid index of slotLabels; labels past the progression's last chord
// are hidden.
void ProgressionWindow::showSlot(int i)
{
    const auto &chords = m_exercise.chordSlots();
    QLabel *label = slotLabels[static_cast<std::size_t>(i)];
    if (i >= static_cast<int>(chords.size())) {
        label->hide();
        return;
    }
    const ProgressionSlot &chord = chords[static_cast<std::size_t>(i)];
    const QString number = QString::fromUtf8("accord %1 : ").arg(i + 1);
    const bool active = i == m_exercise.activeSlot();
    const QColor textColour = chord.outcome == SlotOutcome::GivenUp ? QColor(255, 0, 0) : QColor(0, 0, 255);
    setColours(label, textColour, active ? QColor(255, 255, 160) : QColor(255, 255, 255));
    // The focus: a heavier frame than the active chord's.
    label->setLineWidth(label->hasFocus() ? 3 : active ? 2 : 1);
    if (chord.outcome == SlotOutcome::Open) {
        // QLabel holds either a text or a pixmap, so this also removes the figures a former
        // progression left in the slot.
        label->setText(QStringLiteral("?"));
        label->setAccessibleName(number + QString::fromUtf8("à trouver"));
    } else {
        // The figures drawn as the staff draws them, stacked beside the degree.
        const std::string figures = figureTextInKey(m_exercise.progression().key, chord.asked);
        // The 6 pixels taken off leave 3 on each side, the width of the thickest frame, that of
        // the focus: 68 by 30 gives a picture of 62 by 24.
        label->setPixmap(slotPicture(QString::fromLatin1(degreeNumeral(chord.asked.degree)), figures, textColour,
                                     QSize(SlotWidth - 6, SlotHeight - 6)));
        // A pixmap says nothing to a screen reader, so the chord is spelled out: for i = 1 the
        // name starts with "accord 2 : ", then come the degree, the figures and the outcome.
        label->setAccessibleName(number + slotText(i)
                                 + QString::fromUtf8(chord.outcome == SlotOutcome::Right ? ", juste" : ", abandonné"));
    }
    label->show();
}

// The slot's content as text: empty for an index with no chord, "?" while the chord is open so
// that the answer is not given away, then the numeral, a space and the figures.
QString ProgressionWindow::slotText(int i) const
{
    const auto &chords = m_exercise.chordSlots();
    if (i < 0 || i >= static_cast<int>(chords.size()))
        return {};
    const ProgressionSlot &chord = chords[static_cast<std::size_t>(i)];
    if (chord.outcome == SlotOutcome::Open)
        return QStringLiteral("?");
    return QString::fromLatin1(degreeNumeral(chord.asked.degree)) + QLatin1Char(' ')
           + fromUtf8(figureTextInKey(m_exercise.progression().key, chord.asked));
}

void ProgressionWindow::showSlots()
{
    for (std::size_t i = 0; i < slotLabels.size(); ++i)
        showSlot(static_cast<int>(i));
}

void ProgressionWindow::showDegrees()
{
    for (int degree = 1; degree <= 7; ++degree) {
        QPushButton *button = degreeButtons[static_cast<std::size_t>(degree - 1)];
        // A chosen degree of 0 means none and matches no button, so all seven come up unchecked.
        button->setChecked(m_exercise.chosenDegree() == degree);
        button->setEnabled(m_exercise.pending());
    }
    // The grid's figures depend on the chosen degree, so they are refreshed with the buttons.
    showGrid();
}

void ProgressionWindow::showGrid()
{
    // With no question pending or no degree chosen this is 0, and the empty set below gives the
    // grid its own figures. The key is read just when a degree is chosen.
    const int degree = m_exercise.pending() ? m_exercise.chosenDegree() : 0;
    m_gridInKey->show(degree != 0 ? gridFiguresOnDegree(m_exercise.progression().key, degree) : GridFigures{});
}

std::string ProgressionWindow::cellFigure(int cell) const
{
    return m_gridInKey->figure(cell);
}

void ProgressionWindow::showButtons()
{
    // The slots stay after a progression ends, so the three listening buttons remain from the
    // first question on, while stop and question take turns.
    const bool asked = !m_exercise.chordSlots().empty();
    stopButton->setVisible(m_exercise.pending());
    questionButton->setVisible(!m_exercise.pending());
    replayButton->setVisible(asked);
    cadenceButton->setVisible(asked);
    bassButton->setVisible(asked);
    if (!asked)
        keyLabel->setText(QString::fromUtf8("Tonalité : "));
}

void ProgressionWindow::showScore()
{
    const ProgressionScoreTexts texts = progressionScoreTexts(m_exercise.score(), m_decimalSeparator);
    progressionsLabel->setText(fromUtf8(texts.progressions));
    rightFirstLabel->setText(fromUtf8(texts.rightFirst));
    wrongLabel->setText(fromUtf8(texts.wrong));
    givenUpLabel->setText(fromUtf8(texts.givenUp));
    markLabel->setText(fromUtf8(texts.mark));
    meanTimeLabel->setText(fromUtf8(texts.meanTime));
}

// Qt passes a key up to the parent when the focused child leaves it unhandled, so these shortcuts
// work from the grid, a slot or a button. They do not look at whether the matching button is
// visible: the exercise is called in any case.
void ProgressionWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_7) {
        // Qt numbers the digit keys in sequence, so Key_5 gives 5 - 1 + 1 = degree 5.
        pressDegree(key - Qt::Key_1 + 1);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        giveUp();
        return;
    case Qt::Key_R:
        m_exercise.replay();
        return;
    case Qt::Key_C:
        m_exercise.replayCadence();
        return;
    case Qt::Key_B:
        m_exercise.playBass();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Returns true when the key is used up, which makes eventFilter stop it there; false lets it go on
// to the label and then to the window's shortcuts.
bool ProgressionWindow::slotKeyPressed(int slot, int key)
{
    const int count = static_cast<int>(m_exercise.chordSlots().size());
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = slot + (key == Qt::Key_Left ? -1 : 1);
        // At either end the focus stays put, yet the key still counts as used: Left on slot 0
        // gives -1 and moves nothing. The bound is the number of chords, not of labels, as the
        // labels past it are hidden.
        if (next >= 0 && next < count)
            slotLabels[static_cast<std::size_t>(next)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_exercise.playChord(slot);
        return true;
    default:
        return false;
    }
}

bool ProgressionWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The label's place in slotLabels is its chord's index, so nothing needs to be stored on the
    // label itself.
    const auto found = std::find(slotLabels.begin(), slotLabels.end(), watched);
    if (found == slotLabels.end())
        return QWidget::eventFilter(watched, event);
    const int slot = static_cast<int>(found - slotLabels.begin());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_exercise.playChord(slot);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (press->modifiers() == Qt::NoModifier && slotKeyPressed(slot, press->key()))
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The frame's width depends on the focus, so the slot is redrawn. The event is not
        // stopped, and the label still receives it.
        showSlot(slot);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// For a pending progression leave() comes back as progressionEnded with ProgressionEnd::Left,
// which resets the slots and buttons but leaves the staff blank, so the window is ready to be
// shown again.
void ProgressionWindow::closeEvent(QCloseEvent *event)
{
    // Silent at once; the chords of a progression not finished go to the history as they stand.
    m_exercise.leave();
    QWidget::closeEvent(event);
}

} // namespace accords

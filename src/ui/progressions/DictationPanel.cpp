// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/DictationPanel.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "trainer/dictation/DictationNotes.h"
#include "ui/platform/Fonts.h"
#include "ui/progressions/GridInKey.h"
#include "ui/progressions/ProgressionWidgets.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/pictures/ButtonGlyphs.h"
#include "ui/trainer/TForm1Layout.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace accords {

namespace {

// Lays a dictation over its parent window and turns keys, clicks, grid presses and played notes
// into calls on m_exercise, which holds the dictation itself. After such a call refresh() redraws
// the labels, staff, buttons and grid from the exercise's state: nothing asked, writing, or
// marked. Keys pressed on the staff pass through eventFilter to staffKey, and Tab leads from bass
// to soprano to grid. The mode and the hearing limit live in m_settings and are saved when they
// change.
QLabel *label(QWidget *parent, const char *name, QRect geometry, const QColor &colour)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(labelFont());
    setColours(l, colour, activeCaptionColour());
    l->setGeometry(geometry);
    return l;
}

QPushButton *textButton(QWidget *parent, const char *name, const char *text, QRect geometry, const char *tip)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // A click must not take the focus from the staff, where the letters and arrows are read.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QString::fromUtf8(tip));
    return button;
}

// The figure of chordType over the written bass, in the key: the chord's root is found from
// the bass, so that the "+" stands where the key's leading tone does.
std::string writtenFigure(const Key &key, const std::optional<WrittenNote> &bass, int chordType)
{
    // A negative offset means that no root can be found for this type, and the plain figure is
    // returned.
    const int offset = rootOffset(chordType);
    if (bass && offset >= 0) {
        // The double modulo keeps the pitch class within 0 to 11 even for a negative sum: 64 + 3
        // gives 7, and -3 gives 9.
        const int root = ((pitchOf(*bass) + offset) % 12 + 12) % 12;
        const int degree = degreeOfPitchClass(key, root);
        // Degree 0 means that the root is not in the key, so the figure falls back to its plain
        // text.
        if (degree != 0)
            return figureTextInKey(key, {degree, chordType});
    }
    return figureText(chordType);
}

// The note buttons' row, under the staff.
constexpr int NoteButtonsTop = StaffTop + GrandStaffView::ViewHeight + 4;

// What a measure still lacks: "sa basse, son soprano et son chiffrage".
std::string missingText(const DictationMeasure &measure)
{
    std::vector<std::string> missing;
    if (!measure.bass)
        missing.emplace_back("sa basse");
    if (!measure.soprano)
        missing.emplace_back("son soprano");
    if (measure.figure == 0)
        missing.emplace_back("son chiffrage");
    std::string text;
    // The first item takes no separator and the last takes " et ": two items give "sa basse et son
    // chiffrage". Testing i == 0 first keeps a single item free of " et ".
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : i + 1 == missing.size() ? " et " : ", ") + missing[i];
    return text;
}

} // namespace

DictationPanel::DictationPanel(ProgressionSound &sound, RandomSource &random, char decimalSeparator,
                               const QString &settingsPath, QWidget *parent)
    : QWidget(parent), m_exercise(sound, random), m_decimalSeparator(decimalSeparator)
{
    setObjectName(QStringLiteral("dictationPanel"));
    setAutoFillBackground(true);
    setColours(this, Qt::black, activeCaptionColour());
    setFont(windowFont());
    if (parent)
        setGeometry(parent->rect());
    // Without a path m_settingsFile stays empty: the default settings hold and saveSettings writes
    // nothing.
    if (!settingsPath.isEmpty()) {
        m_settingsFile.emplace(settingsPath);
        m_settings = m_settingsFile->load();
    }
    m_exercise.setHearingLimit(m_settings.hearingLimit);
    // The controls must exist before refresh(), which writes to them without checking the
    // pointers. The panel then stays hidden until setDictationMode(true).
    buildControls();
    hide();
    refresh();
}

void DictationPanel::buildControls()
{
    auto *title = new QLabel(QString::fromUtf8("  Dictée  "), this);
    title->setObjectName(QStringLiteral("dictationTitle"));
    title->setFont(titleFont());
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    setColours(title, Qt::white, QColor(0, 0, 255));
    title->setGeometry(190, 10, 265, 18);

    keyLabel = label(this, "dictationKeyLabel", QRect(20, 38, 250, LabelHeight + 4), QColor(0, 0, 255));
    // A QLabel leaves its background unpainted unless this is on, so the white set next would not
    // show.
    keyLabel->setAutoFillBackground(true);
    setColours(keyLabel, QColor(0, 0, 255), Qt::white);
    hearingsLabel = label(this, "hearingsLabel", QRect(300, 40, 200, LabelHeight + 2), QColor(255, 0, 0));
    cursorLabel = label(this, "cursorLabel", QRect(20, 64, 600, LabelHeight + 4), QColor(0, 0, 255));
    messageLabel = label(this, "dictationMessage", QRect(20, 86, 600, LabelHeight + 4), QColor(255, 0, 0));
    auto *help = new QLabel(QString::fromUtf8("Lettres : note · ↑↓ : demi-ton · Ctrl+↑↓ : octave · ←→ : mesure · "
                                              "Tab : voix, puis chiffrage · Suppr · Entrée : corriger"),
                            this);
    help->setObjectName(QStringLiteral("dictationHelp"));
    help->setGeometry(20, 108, 600, LabelHeight + 6);

    grid = new PictureBox(this);
    grid->setObjectName(QStringLiteral("dictationGrid"));
    grid->setPicture(drawAnswerGridPicture());
    m_gridInKey = std::make_unique<GridInKey>(*grid);
    gridKeyboard = new AnswerGridKeyboard(grid, [this] { return cellsInPlay(); });
    grid->setAccessibleName(QString::fromUtf8("Grille des chiffrages")); // once its keyboard is there
    // One handler serves the mouse and the keyboard helper, which reports a cell as a button and a
    // position too. Presses at or left of GridLeft, and cells below the rows in play, do nothing.
    const auto gridPressed = [this](Qt::MouseButton button, int x, int y) {
        if (button != Qt::LeftButton || x <= GridLeft)
            return;
        const int cell = hitTest(x, y);
        if (cell >= 1 && cell <= cellsInPlay())
            pressFigure(cell);
    };
    connect(grid, &PictureBox::mousePressed, this,
            [gridPressed](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) { gridPressed(button, x, y); });
    connect(gridKeyboard, &AnswerGridKeyboard::cellPressed, this, gridPressed);
    // Qt calls the filter installed last first, so the panel sees Tab before any filter put on the
    // grid earlier.
    grid->installEventFilter(this);

    countsLabel = label(this, "countsLabel", QRect(39, ScoreTop, 380, LabelHeight + 2), QColor(255, 0, 0));
    markLabel = label(this, "dictationMarkLabel", QRect(39, ScoreTop + 16, 190, LabelHeight + 2), QColor(255, 0, 0));

    questionButton = glyphButton(this, "dictationQuestion", drawQuestionGlyph(), QRect(534, ScoreTop, 37, 37),
                                 "Nouvelle dictée");
    // The only button of the panel that takes the focus: ended() puts it there, so the next
    // dictation can be asked for from the keyboard.
    questionButton->setFocusPolicy(Qt::StrongFocus);
    questionButton->setAutoDefault(true);
    stopButton = glyphButton(this, "dictationStop", drawStopGlyph(), QRect(482, ScoreTop + 1, 37, 37), "Abandonner");
    replayButton = glyphButton(this, "dictationReplay", drawLoudspeakerGlyph(), QRect(437, ScoreTop + 1, 37, 37),
                               "Réécouter");
    // The keys write notes: only "?" takes the focus among the glyph buttons.
    stopButton->setFocusPolicy(Qt::NoFocus);
    replayButton->setFocusPolicy(Qt::NoFocus);
    replayButton->setToolTip(QString::fromUtf8("Réécouter (Espace)"));
    cadenceButton = textButton(this, "dictationCadence", "Cadence", QRect(437, ButtonsTop, 80, 22), "Cadence (Maj+C)");
    bassButton = textButton(this, "dictationBass", "Basse", QRect(525, ButtonsTop, 80, 22), "Basse (Maj+B)");
    correctButton = textButton(this, "correctButton", "Corriger", QRect(300, ButtonsTop, 110, 22), "Corriger (Entrée)");

    connect(questionButton, &QPushButton::clicked, this, [this] { ask(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { giveUp(); });
    connect(replayButton, &QPushButton::clicked, this, [this] { hear(m_exercise.replay()); });
    connect(cadenceButton, &QPushButton::clicked, this, [this] { hear(m_exercise.playCadence()); });
    connect(bassButton, &QPushButton::clicked, this, [this] { hear(m_exercise.playBass()); });
    connect(correctButton, &QPushButton::clicked, this, [this] { correct(); });

    staff = new GrandStaffView(this);
    staff->setObjectName(QStringLiteral("dictationStaff"));
    staff->move(20, StaffTop);
    staff->setFocusPolicy(Qt::StrongFocus);
    staff->installEventFilter(this);
    // A press on the staff writes a note only while a dictation is being written; the focus then
    // returns to the staff so that the arrows can alter that note.
    connect(staff, &GrandStaffView::staffPressed, this, [this](int measure, bool treble, int step) {
        if (!m_exercise.writing())
            return;
        entered(m_exercise.place(measure, treble, step));
        staff->setFocus();
    });
    // The notes by their French names, written as the letters write them.
    for (int letter = 0; letter < 7; ++letter) {
        const std::string name = frenchLetterName(letter);
        // Buttons 44 pixels wide stand every 50, the last from 320 to 364. The empty name passed
        // here is replaced below by note0 to note6, numbered as staffKey numbers the letters, with
        // 0 for C.
        auto *button = textButton(this, "", name.c_str(), QRect(20 + letter * 50, NoteButtonsTop, 44, 22),
                                  ("Écrire " + name).c_str());
        button->setObjectName(QStringLiteral("note%1").arg(letter));
        connect(button, &QPushButton::clicked, this, [this, letter] {
            entered(m_exercise.letter(letter));
            staff->setFocus();
        });
        noteButtons[static_cast<std::size_t>(letter)] = button;
    }
    placeGrid();
}

void DictationPanel::addSettingsEntries(QMenu *menu, QWidget *settingsButton)
{
    // Kept before setDictationMode runs below, which must leave this button enabled and raise it
    // above the panel.
    m_settingsButton = settingsButton;
    menu->addSeparator();
    // An action group is exclusive by default, so ticking one entry unticks the other.
    auto *answers = new QActionGroup(this);
    answers->setObjectName(QStringLiteral("answers"));
    m_degreesEntry = menu->addAction(QString::fromUtf8("Réponse : degrés et chiffrages"));
    m_dictationEntry = menu->addAction(QString::fromUtf8("Dictée : basse, soprano et chiffrages"));
    for (QAction *entry : {m_degreesEntry, m_dictationEntry}) {
        entry->setCheckable(true);
        answers->addAction(entry);
    }
    // QAction emits triggered on a user's choice but not on setChecked, so the ticks set by
    // setDictationMode do not call it back.
    connect(m_degreesEntry, &QAction::triggered, this, [this] { setDictationMode(false); });
    connect(m_dictationEntry, &QAction::triggered, this, [this] { setDictationMode(true); });

    QMenu *hearings = menu->addMenu(QString::fromUtf8("Écoutes"));
    hearings->setObjectName(QStringLiteral("hearingsMenu"));
    auto *limits = new QActionGroup(this);
    for (int limit : HearingLimits) {
        QAction *entry = hearings->addAction(limit == 0 ? QString::fromUtf8("Illimitées") : QString::number(limit));
        entry->setCheckable(true);
        entry->setData(limit);
        limits->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, limit] { setHearingLimit(limit); });
        m_hearingEntries.push_back(entry);
    }
    // The loaded values are applied through the ordinary setters to tick the entries and show the
    // panel if need be. They equal m_settings already, so nothing is saved and modeChanged is not
    // emitted.
    setHearingLimit(m_settings.hearingLimit);
    setDictationMode(m_settings.dictation);
}

void DictationPanel::setProgressionSettings(const ProgressionSettings &settings)
{
    m_exercise.setSettings(settings);
    // The level may have changed, and with it the number of rows shown.
    placeGrid();
}

void DictationPanel::setDictationMode(bool dictation)
{
    // Compared before the setting is overwritten, because saving and the signal at the end depend
    // on it.
    const bool changed = dictation != m_settings.dictation;
    m_settings.dictation = dictation;
    if (m_dictationEntry)
        (dictation ? m_dictationEntry : m_degreesEntry)->setChecked(true);
    // A filled m_disabled means that the siblings are already off; a second call with true must
    // not gather them again.
    if (dictation && m_disabled.empty() && parentWidget()) {
        // The window's own controls stay under the panel, out of the focus chain.
        for (QWidget *sibling : parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only widgets enabled at this moment are noted, so one that the window had disabled
            // itself stays disabled on return. Separate windows and the settings button are left
            // alone.
            if (sibling != this && sibling != m_settingsButton && !sibling->isWindow() && sibling->isEnabled()) {
                sibling->setEnabled(false);
                m_disabled.push_back(sibling);
            }
        }
    }
    if (!dictation) {
        for (QWidget *sibling : m_disabled)
            sibling->setEnabled(true);
        m_disabled.clear();
    }
    setVisible(dictation);
    if (dictation) {
        // The panel goes above its siblings first, then the settings button above the panel: in
        // the other order the panel would cover the button that leads back out of this mode.
        raise();
        if (m_settingsButton)
            m_settingsButton->raise();
        (m_exercise.writing() ? static_cast<QWidget *>(staff) : questionButton)->setFocus();
    }
    if (changed) {
        saveSettings();
        emit modeChanged(dictation);
    }
}

void DictationPanel::setHearingLimit(int limit)
{
    const bool changed = limit != m_settings.hearingLimit;
    m_settings.hearingLimit = limit;
    m_exercise.setHearingLimit(limit);
    // The ticks come from the value kept in each entry's data, so they are right for a limit set
    // from code as well as from the menu.
    for (QAction *entry : m_hearingEntries)
        entry->setChecked(entry->data().toInt() == limit);
    if (changed)
        saveSettings();
}

void DictationPanel::saveSettings()
{
    if (m_settingsFile)
        m_settingsFile->save(m_settings);
}

int DictationPanel::cellsInPlay() const
{
    // The inverse of placeGrid, which makes the grid rows * RowHeight + 1 high: the integer
    // division drops the extra pixel, so 3 rows give 3 * GridColumns cells.
    return grid->height() / RowHeight * GridColumns;
}

void DictationPanel::placeGrid()
{
    // A dictation being written keeps the rows its chords need, whatever the level became.
    int rows = lastGridRowOfLevel(m_exercise.settings().level);
    if (m_exercise.writing()) {
        // Chord types count from 1, hence the - 1: type GridColumns is still on row 1, and
        // GridColumns + 1 opens row 2.
        for (const ChordInKey &chord : m_exercise.progression().chords)
            rows = std::max(rows, (chord.chordType - 1) / GridColumns + 1);
    }
    grid->setGeometry(Image1Left, GridTop, Image1Width, rows * RowHeight + 1);
    // When the grid shrinks, the keyboard's frame may be left on a hidden row; it then goes back
    // to cell 1.
    if (gridKeyboard->framedCell() > rows * GridColumns)
        gridKeyboard->setFramedCell(1);
}

void DictationPanel::ask()
{
    // A dictation under way must be corrected or given up before another can replace it.
    if (m_exercise.writing())
        return;
    m_exercise.ask();
    messageLabel->clear();
    refresh();
    // The focus is set last: refresh() hides the "?" button, and Qt moves the focus elsewhere when
    // the widget holding it is hidden.
    staff->setFocus();
}

// Works as ask() does, but with a progression chosen by the caller instead of one found by the
// exercise.
void DictationPanel::ask(const Progression &progression)
{
    if (m_exercise.writing())
        return;
    m_exercise.ask(progression);
    messageLabel->clear();
    refresh();
    staff->setFocus();
}

bool DictationPanel::correct()
{
    if (!m_exercise.writing())
        return false;
    // The exercise refuses to mark an incomplete dictation; writing then goes on, and false tells
    // the caller so.
    if (!m_exercise.correct()) {
        // The first measure still lacking something, named, and the cursor put there: on its
        // bass or soprano, or on the grid when only its figure is missing.
        const int m = m_exercise.entry().firstIncomplete();
        const DictationMeasure &measure = m_exercise.entry().measures()[static_cast<std::size_t>(m)];
        // Measures count from 0 inside and from 1 on screen: m = 2 reads "La mesure 3 attend".
        const std::string text = "La mesure " + std::to_string(m + 1) + " attend " + missingText(measure);
        // A missing bass comes first, then a missing soprano. With both written the cursor waits
        // on the bass while the grid opens for the figure.
        m_exercise.moveTo(m, !measure.bass || measure.soprano ? Bass : Soprano);
        refresh();
        messageLabel->setText(QString::fromStdString(text));
        // Must follow refresh(), which rewrites cursorLabel: openGrid puts its own text there.
        if (measure.bass && measure.soprano)
            openGrid();
        else
            staff->setFocus();
        return false;
    }
    ended();
    return true;
}

void DictationPanel::giveUp()
{
    // Does nothing unless a dictation is being written, so Escape cannot undo one already marked.
    if (!m_exercise.writing())
        return;
    m_exercise.giveUp();
    ended();
}

void DictationPanel::ended()
{
    messageLabel->clear();
    refresh();
    // refresh() has just made the button visible again, so it can take the focus that the hidden
    // controls lose.
    questionButton->setFocus();
}

void DictationPanel::pressFigure(int chordType)
{
    if (!m_exercise.writing())
        return;
    // Written before the cursor moves, since setFigure is given no measure and the figure belongs
    // to the one just left.
    m_exercise.setFigure(chordType);
    // On to the next measure's bass (the last measure keeps its own).
    m_exercise.moveTo(m_exercise.entry().measure() + 1, Bass);
    messageLabel->clear();
    refresh();
    // The press may have come from the grid; the staff needs the focus back for the next bass to
    // be typed.
    staff->setFocus();
}

void DictationPanel::notesPlayed(const std::vector<int> &notes)
{
    // Notes played outside a dictation, or an empty chord, change nothing and leave the message as
    // it was.
    if (!m_exercise.writing() || notes.empty())
        return;
    entered(m_exercise.playNotes(notes));
}

void DictationPanel::entered(const EntryResult &result)
{
    // An empty refusal also clears the message left by an earlier entry.
    messageLabel->setText(QString::fromStdString(result.refusal));
    refresh();
}

void DictationPanel::hear(bool heard)
{
    // A refused hearing is explained only while writing; in any other state the call just
    // refreshes. After a hearing that did play, refresh() updates the count and greys the buttons
    // if it was the last.
    if (!heard && m_exercise.writing())
        messageLabel->setText(QString::fromUtf8("Plus d'écoute : les %1 sont prises").arg(m_exercise.hearings().limit()));
    refresh();
}

std::vector<StaffMeasure> DictationPanel::staffMeasures() const
{
    std::vector<StaffMeasure> measures;
    if (!m_exercise.hasEntry())
        return measures;
    const DictationEntry &entry = m_exercise.entry();
    const Progression &p = m_exercise.progression();
    // The solution may show only in these two states; while writing, the staff carries nothing but
    // what was entered.
    const bool marked = m_exercise.state() == DictationState::Corrected || m_exercise.state() == DictationState::GivenUp;
    const DictationMarks &marks = m_exercise.marks();
    for (std::size_t m = 0; m < entry.measures().size(); ++m) {
        const DictationMeasure &written = entry.measures()[m];
        StaffMeasure measure;
        measure.notes[Bass] = written.bass;
        measure.notes[Soprano] = written.soprano;
        if (written.figure != 0)
            measure.figures = writtenFigure(p.key, written.bass, written.figure);
        if (marked) {
            // The corrigé's inner voices and degrees join the notes marked.
            const ChordInKey &chord = p.chords[m];
            for (int voice : {Tenor, Alto})
                measure.notes[static_cast<std::size_t>(voice)] = spellChordNote(p.key, chord, p.voices[m][static_cast<std::size_t>(voice)]);
            measure.degree = degreeNumeral(chord.degree);
            // The first measure's bass and soprano get neither mark nor correction; its figure is
            // marked like the others.
            if (m > 0) {
                for (int voice : {Bass, Soprano}) {
                    const bool right = (voice == Bass ? marks.bassRight : marks.sopranoRight)[m];
                    const auto v = static_cast<std::size_t>(voice);
                    measure.marks[v] = right ? StaffMark::Right : StaffMark::Wrong;
                    if (!right)
                        measure.corrections[v] = spellChordNote(p.key, chord, p.voices[m][v]);
                }
            }
            // A wrong figure stays as written, spelled from the written bass, and the right one,
            // spelled from the chord, is added beside it.
            measure.figuresMark = marks.figureRight[m] ? StaffMark::Right : StaffMark::Wrong;
            if (!marks.figureRight[m])
                measure.correctFigures = figureTextInKey(p.key, chord);
        }
        measures.push_back(measure);
    }
    return measures;
}

void DictationPanel::refresh()
{
    const bool asked = m_exercise.hasEntry();
    const bool writing = m_exercise.writing();
    // An entry that is no longer being written has been corrected or given up, so its counts and
    // mark can be shown. messageLabel is not touched here: the callers set or clear it.
    const bool marked = asked && !writing;
    keyLabel->setText(QString::fromUtf8("Tonalité : ")
                      + (asked ? QString::fromStdString(keyName(m_exercise.progression().key)) : QString()));
    hearingsLabel->setText(asked ? QString::fromStdString(m_exercise.hearings().text()) : QString());
    const QString cursor = writing ? QString::fromStdString(m_exercise.entry().cursorText()) : QString();
    cursorLabel->setText(cursor);
    // The cursor's text doubles as the staff's accessible name, so a screen reader can tell the
    // measure and voice being written.
    staff->setAccessibleName(writing ? cursor : QString::fromUtf8("Portée"));
    if (asked)
        staff->setMeasures(m_exercise.progression().key, staffMeasures());
    else
        staff->clear();
    if (writing)
        staff->setCursor(GrandStaffView::Cursor{m_exercise.entry().measure(), m_exercise.entry().voice()});
    else
        staff->setCursor(std::nullopt);
    countsLabel->setText(marked ? QString::fromStdString(dictationCountsText(m_exercise.marks())) : QString());
    markLabel->setText(marked ? QString::fromStdString(dictationMarkText(m_exercise.marks(), m_decimalSeparator))
                              : QString());
    questionButton->setVisible(!writing);
    stopButton->setVisible(writing);
    correctButton->setVisible(writing);
    replayButton->setVisible(writing);
    cadenceButton->setVisible(writing);
    bassButton->setVisible(writing);
    // Spent hearings grey what would play.
    const DictationHearings &hearings = m_exercise.hearings();
    // Limit 0 means unlimited and is never spent. With a limit of 3, two hearings leave the
    // buttons on and the third turns them off.
    const bool spent = writing && hearings.limit() != 0 && hearings.used() >= hearings.limit();
    for (QPushButton *button : {replayButton, cadenceButton, bassButton})
        button->setEnabled(!spent);
    // Their names and tips say why once they are spent.
    const QString none = spent ? QString::fromUtf8(" : plus d'écoute") : QString();
    replayButton->setAccessibleName(QString::fromUtf8("Réécouter") + none);
    replayButton->setToolTip(QString::fromUtf8("Réécouter (Espace)") + none);
    cadenceButton->setToolTip(QString::fromUtf8("Cadence (Maj+C)") + none);
    bassButton->setToolTip(QString::fromUtf8("Basse (Maj+B)") + none);
    for (QPushButton *button : noteButtons)
        button->setVisible(writing);
    // The rows may grow for a new dictation's chords and shrink back once it ends, so the grid is
    // placed again before its figures are shown.
    placeGrid();
    showGrid();
}

void DictationPanel::showGrid()
{
    // Starts empty, so figures drawn for an earlier bass are not carried over when the cursor
    // reaches a measure without one.
    GridFigures figures;
    if (m_exercise.writing()) {
        const DictationEntry &entry = m_exercise.entry();
        const auto &bass = entry.measures()[static_cast<std::size_t>(entry.measure())].bass;
        if (bass) {
            for (int cell = 1; cell <= static_cast<int>(figures.size()); ++cell) {
                std::string inKey = writtenFigure(entry.key(), bass, cell);
                // Only figures that the key changes are filled in; the other entries stay empty.
                // Cell 1 goes to index 0.
                if (inKey != figureText(cell))
                    figures[static_cast<std::size_t>(cell - 1)] = std::move(inKey);
            }
        }
    }
    m_gridInKey->show(figures);
}

std::string DictationPanel::cellFigure(int cell) const
{
    return m_gridInKey->figure(cell);
}

bool DictationPanel::staffKey(const QKeyEvent &key)
{
    // False hands the key back to the staff's own handling; true means it was used here and goes
    // no further.
    if (!m_exercise.writing())
        return false;
    const DictationEntry &entry = m_exercise.entry();
    const int k = key.key();
    // The keypad flag is dropped because the tests below compare the modifiers exactly.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_G && modifiers == Qt::NoModifier) {
        // Turns A to G into letters counted from C: C gives (2 + 5) % 7 = 0, A gives 5 and B gives
        // 6.
        entered(m_exercise.letter((k - Qt::Key_A + 5) % 7));
        return true;
    }
    // Plain C and B were taken as notes above; with Shift they play the cadence and the bass.
    if ((k == Qt::Key_C || k == Qt::Key_B) && modifiers == Qt::ShiftModifier) {
        hear(k == Qt::Key_C ? m_exercise.playCadence() : m_exercise.playBass());
        return true;
    }
    switch (k) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int direction = k == Qt::Key_Up ? 1 : -1;
        entered(modifiers & Qt::ControlModifier ? m_exercise.octave(direction) : m_exercise.semitone(direction));
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_exercise.move(k == Qt::Key_Right ? 1 : -1);
        // Moving cannot be refused; the plain success clears an old message and redraws the
        // cursor.
        entered(EntryResult::ok());
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // True for Tab on the bass and Shift+Tab on the soprano, which go to the other voice. Tab
        // on the soprano and Shift+Tab on the bass go to the grid, so the figure closes the circle
        // both ways.
        if ((entry.voice() == Bass) == (k == Qt::Key_Tab)) {
            m_exercise.switchVoice();
            entered(EntryResult::ok());
        } else {
            openGrid();
        }
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        entered(m_exercise.clear());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key counts as used even if the dictation is incomplete, so Enter does not go on to
        // press a dialog's default button.
        correct();
        return true;
    case Qt::Key_Space:
        hear(m_exercise.replay());
        return true;
    case Qt::Key_Escape:
        giveUp();
        return true;
    default:
        return false;
    }
}

void DictationPanel::openGrid()
{
    const DictationEntry &entry = m_exercise.entry();
    const int figure = entry.measures()[static_cast<std::size_t>(entry.measure())].figure;
    // The frame starts on the figure already written for this measure, or on cell 1 when it has
    // none.
    gridKeyboard->setFramedCell(figure != 0 ? figure : 1);
    grid->setFocus();
    // Stands only until the next refresh(), which writes the staff cursor's text again.
    cursorLabel->setText(QString::fromUtf8("mesure %1, chiffrage").arg(entry.measure() + 1));
}

bool DictationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == staff)
            return staffKey(*key);
        // Outside writing, Tab keeps its usual meaning of moving the focus from widget to widget.
        if (watched == grid && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_exercise.writing()) {
            // Leaving the grid stays in the same measure: Tab arrives on the bass, Shift+Tab on
            // the soprano. The voice is switched only if the cursor is not there yet.
            if (m_exercise.entry().voice() != (key->key() == Qt::Key_Tab ? Bass : Soprano))
                m_exercise.switchVoice();
            staff->setFocus();
            refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DictationPanel::keyPressEvent(QKeyEvent *event)
{
    // Catches Escape when another widget of the panel has the focus, and keeps it even with
    // nothing to give up, so it does not travel on to the parent window.
    if (event->key() == Qt::Key_Escape) {
        giveUp();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace accords

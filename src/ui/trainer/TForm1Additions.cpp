// SPDX-License-Identifier: GPL-3.0-or-later
// What the additions ask of the window (TrainerControl, TrainerWindow): every change of the
// series goes through the engine's operations, every look through the named controls here.
#include "ui/trainer/TForm1.h"

#include "trainer/TrainerState.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace accords {

namespace {

// The style note sits on the settings labels' line, just after the style.
constexpr int StyleNoteGap = 4;
// The score note sits in the score panel, right of its second column (Label6 to Label8, at
// x 215), on the line of the mark, under the buttons: room for the twelve notes.
constexpr int ScoreNoteLeft = 300;

} // namespace

bool TForm1::applySettings(const SeriesSettings &settings)
{
    // True for any outcome except Failed, so callers learn only whether the series could be
    // finished.
    return m_engine.finishSeries(settings) != TrainerEngine::Finish::Failed;
}

bool TForm1::finishSeries()
{
    return m_engine.finishSeries() != TrainerEngine::Finish::Failed;
}

void TForm1::setQuestionOrder(const std::vector<int> &chordTypes)
{
    m_engine.setQuestionOrder(chordTypes);
}

void TForm1::addTrainerObserver(TrainerObserver &observer)
{
    m_engine.addObserver(observer);
}

void TForm1::removeTrainerObserver(TrainerObserver &observer)
{
    m_engine.removeObserver(observer);
}

int TForm1::answerShown() const
{
    // The highlight's visibility decides, so the asked chord is not given away while the question
    // is still open.
    return Shape1->isVisible() ? m_state.AskedChord : 0;
}

QAction *TForm1::addSettingsEntry(const QString &text, const QString &objectName, EntryRole role)
{
    QAction *entry = PopupMenu1->addAction(text);
    entry->setObjectName(objectName);
    // Remembered so that lockSeriesSettings can disable it with the built-in entries. The menu
    // owns the action; this list only points to it.
    if (role == EntryRole::ChangesSeries)
        m_seriesEntries.push_back(entry);
    return entry;
}

// Locks the entries that change the series and shows the reason at the top of the menu and as the
// button's tooltip. An empty reason only unlocks.
void TForm1::lockSeriesSettings(const QString &reason)
{
    // Restoring comes before any new lock: otherwise a second call would record the entries as
    // already disabled, and the final unlock would leave them so.
    if (m_lockReason != nullptr) { // unlocked first, as it was before the lock
        for (const auto &[entry, enabled] : m_lockedEntries)
            entry->setEnabled(enabled);
        m_lockedEntries.clear();
        // Deleting the action also takes it out of the menu.
        delete m_lockReason;
        m_lockReason = nullptr;
        Button25->setToolTip(QString());
    }
    if (reason.isEmpty())
        return;
    // Listed by hand: a new built-in entry that changes the series has to be added here, or it
    // stays usable during a lock.
    std::vector<QAction *> entries{Ascendants1, Descendants1, Ascendantsetdescendants1, Simultans1, N2, N1,
                                   reduites, moyennes, Larges, plaques, arpeg, Barmezro1, Choixdutimbre};
    entries.insert(entries.end(), m_seriesEntries.begin(), m_seriesEntries.end());
    for (QAction *entry : entries) {
        // The state is saved before disabling, so an entry that was already disabled stays
        // disabled after the unlock.
        m_lockedEntries.emplace_back(entry, entry->isEnabled());
        entry->setEnabled(false);
    }
    m_lockReason = new QAction(reason, PopupMenu1);
    m_lockReason->setObjectName(QStringLiteral("SeriesLocked"));
    m_lockReason->setEnabled(false);
    // value(0) is null for an empty menu, in which case insertAction appends.
    PopupMenu1->insertAction(PopupMenu1->actions().value(0), m_lockReason);
    Button25->setToolTip(reason);
}

// Belongs before lockSeriesSettings, which records the enabled state it finds and later puts it
// back.
void TForm1::enableFullSettings(std::function<void()> chooseInstrument)
{
    for (QAction *entry : {Descendants1, Ascendantsetdescendants1, Simultans1, N2, N1, moyennes, Larges, plaques,
                           Choixdutimbre})
        entry->setEnabled(true);
    // Tested before the assignment below, so the entry is connected once only. The lambda reads
    // the member when triggered, so a later call replaces the function without a second connection
    // running it twice.
    if (!m_chooseInstrument)
        connect(Choixdutimbre, &QAction::triggered, this, [this] { m_chooseInstrument(); });
    m_chooseInstrument = std::move(chooseInstrument);
}

void TForm1::putGridInFocusOrder()
{
    // Each call places its second widget right after its first, giving BitBtn1, Image1, BitBtn3;
    // the second call builds on the first.
    setTabOrder(BitBtn1, Image1);
    setTabOrder(Image1, BitBtn3);
}

// Makes the label on first use and stores it in the caller's member through the reference; later
// calls return the same one. The look is copied from lookOf only at that first call, and the
// window owns the label.
QLabel *TForm1::noteLabel(QLabel *&label, const char *objectName, const QLabel *lookOf)
{
    if (label == nullptr) {
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setFont(lookOf->font());
        label->setPalette(lookOf->palette());
        label->setAutoFillBackground(lookOf->autoFillBackground());
        label->setMargin(0);
    }
    return label;
}

void TForm1::showStyleNote(const QString &text)
{
    // Clearing a note that was never shown must not create its label.
    if (text.isEmpty() && m_styleNote == nullptr)
        return;
    QLabel *note = noteLabel(m_styleNote, "ReviewLabel", Label9);
    note->setText(text);
    // With no margin the text's advance is the whole width; the height is Label9's so that both
    // share a line.
    note->resize(note->fontMetrics().horizontalAdvance(text), Label9->height());
    // Uses Label9's width at this moment, so the note has to be shown again to follow a change of
    // the style's text. styleNotePlace computes the same point and must stay in step.
    note->move(Label9->x() + Label9->width() + StyleNoteGap, Label9->y());
    note->setVisible(!text.isEmpty());
}

QPoint TForm1::styleNotePlace() const
{
    return {Label9->x() + Label9->width() + StyleNoteGap, Label9->y()};
}

QFont TForm1::styleNoteFont() const
{
    // A copy, so Label9 itself keeps its weight.
    QFont font = Label9->font();
    font.setBold(false);
    return font;
}

void TForm1::showScoreNote(const QString &text)
{
    if (text.isEmpty() && m_scoreNote == nullptr)
        return;
    QLabel *note = noteLabel(m_scoreNote, "NonReconnu", Label8);
    note->setText(text);
    note->adjustSize();
    // adjustSize has fitted the width to the text; only the height is then replaced, to match the
    // mark's line.
    note->resize(note->width(), Label8->height());
    note->move(ScoreNoteLeft, Label8->y());
    note->setVisible(!text.isEmpty());
    // Keeps the note above any control that shares its place.
    note->raise();
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/DaySessionMode.h"

#include "base/DateTimeText.h"
#include "base/RealText.h"
#include "history/CellMemoryStore.h"
#include "history/LocalDay.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/ChordTypeNames.h"
#include "theory/Voicing.h"
#include "trainer/TrainerState.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

#include <algorithm>
#include <set>

namespace accords {

namespace {

// The panel sits on the settings labels' line, after the style, to the window's right edge.
constexpr int PanelRight = 632;

// Only a count of exactly 1 takes the first form: "1 nouveau", but "3 nouveaux".
QString plural(int count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

} // namespace

DaySessionMode::DaySessionMode(TrainerWindow &form, HistoryStore &history, Services services)
    : m_form(form), m_history(history), m_services(std::move(services))
{
    form.addTrainerObserver(*this);
    m_entry = form.addSettingsEntry(QStringLiteral("Séance du jour"), QStringLiteral("Seancedujour"),
                                    TrainerWindow::EntryRole::ChangesSeries);
    connect(m_entry, &QAction::triggered, this, [this] { start(); });

    m_panel = new QLabel(&form.widget());
    m_panel->setObjectName(QStringLiteral("DaySessionPanel"));
    m_panel->setFont(form.styleNoteFont());
    m_panel->move(form.styleNotePlace());
    m_panel->hide();

    m_frame = new QFrame(&form.answerGrid());
    m_frame->setObjectName(QStringLiteral("ListeningFrame"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_frame->setLineWidth(3);
    m_frame->setStyleSheet(QStringLiteral("QFrame { color: #d00000; background: transparent; }"));
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frame->resize(Shape1Width, Shape1Height);
    m_frame->hide();

    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form.widget());
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] { skipListening(); });
}

DaySessionMode::~DaySessionMode()
{
    // The window was given a reference to this object, which must not outlive it.
    m_form.removeTrainerObserver(*this);
}

void DaySessionMode::start()
{
    stopListening();
    const std::int64_t now = m_services.nowUtcMs();
    const std::int64_t today = localDayOf(now);
    const DayPlanSettings settings = m_services.settings();
    const DayQuestions day = readDayQuestions(m_history, today, now);
    std::optional<ResumedSession> resumed =
        resumeDaySession(day.cellsBefore, day.confusionsBefore, askedToday(day), today, settings);
    const DayPlan plan = resumed ? resumed->session.plan()
                                 : planDay(readCellMemories(m_history), readConfusionCounts(m_history), today, settings);
    m_progressions = m_services.planProgressions ? m_services.planProgressions() : 0;
    if (plan.empty() && m_progressions > 0) {
        // No cell to ask: straight to the progressions; the series goes on.
        showPanel(QStringLiteral("Séance du jour : ") + plural(m_progressions, "enchaînement", "enchaînements"));
        m_services.askProgressions();
        return;
    }
    if (plan.empty()) {
        // Nothing is written and the series goes on.
        showPanel(QStringLiteral("Rien à revoir aujourd'hui. Prochaine séance : ") + nextSessionText(today));
        return;
    }
    std::set<int> cells(plan.due.begin(), plan.due.end());
    cells.insert(plan.fresh.begin(), plan.fresh.end());
    for (const std::vector<int> &beside : plan.confusions)
        cells.insert(beside.begin(), beside.end());

    const TrainerState &state = m_form.trainerState();
    SeriesSettings before{categoryOf(state.Category), voicingWidthOf(state.PositionMode), playingStyleOf(state.Arpeggiated), {}};
    if (before.category == Category::Personal && m_services.personalSet)
        before.chordSet = m_services.personalSet();
    if (before.chordTypeCount() == 0 || before.category == Category::DaySession)
        before.category = Category::Triads;
    m_starting = true;
    const bool started = m_form.applySettings(
        {Category::DaySession, voicingWidthOf(state.PositionMode), playingStyleOf(state.Arpeggiated),
         std::vector<int>(cells.begin(), cells.end())});
    m_starting = false;
    if (!started)
        return; // the record could not be written: the user has been told, nothing changes
    if (!m_session) // a session started over another keeps the series to come back to
        m_before = before;
    m_earlier = {};
    if (resumed) {
        m_session.emplace(resumed->session);
        for (std::size_t index : resumed->questions) {
            const DayQuestion &question = day.questions[index];
            const bool right = question.outcome == Outcome::Right;
            ++m_earlier.questions;
            m_earlier.correct += right ? 1 : 0;
            m_earlier.wrong += std::max(0, question.pressCount - (right ? 1 : 0));
            m_earlier.abandons += question.outcome == Outcome::GivenUp ? 1 : 0;
            m_earlier.reflectionMs += question.reflectionMs.value_or(0);
        }
    } else {
        m_session.emplace(plan, settings.questionsPerSession);
    }
    m_pressedOnce = false;
    m_form.setQuestionOrder({m_session->nextCell()});
    // With progressions to follow, the cells are named as such and the progressions counted apart.
    const QString holds =
        m_progressions == 0
            ? QStringLiteral("%1 à revoir, ").arg(plan.due.size())
                  + plural(static_cast<int>(plan.fresh.size()), "nouveau", "nouveaux")
            : plural(static_cast<int>(plan.due.size()), "accord à revoir", "accords à revoir")
                  + (plan.fresh.empty() ? QString()
                                        : QStringLiteral(", ")
                                              + plural(static_cast<int>(plan.fresh.size()), "nouveau", "nouveaux"))
                  + QStringLiteral(", ") + plural(m_progressions, "enchaînement", "enchaînements");
    if (resumed) {
        // Taken up where it stood: no listening again.
        showPanel(QStringLiteral("Séance du jour reprise : ") + holds + QStringLiteral(", ")
                  + plural(m_session->askedCount(), "question faite", "questions faites"));
        return;
    }
    showPanel(QStringLiteral("Séance du jour : ") + holds);

    m_listened = plan.due;
    m_listened.insert(m_listened.end(), plan.fresh.begin(), plan.fresh.end());
    m_escape->setEnabled(true);
    listenTo(0);
}

// Plays one chord and books the next through later(), until the index runs past the list.
void DaySessionMode::listenTo(std::size_t index)
{
    if (index >= m_listened.size()) {
        stopListening();
        return;
    }
    const int cell = m_listened[index];
    m_listening = cell;
    const CellOffset offset = highlightOffset(cell);
    m_frame->move(offset.left, offset.top);
    m_frame->show();
    m_frame->raise();
    // Not showPanel(): the session's text has to stay in m_panelText for stopListening() to put
    // back.
    setPanelText(QString::fromStdString(chordTypeName(cell)));
    // Timed from the chord's start: the next comes a second after, or as soon as a longer
    // chord has ended (playing blocks).
    const int run = m_listeningRun;
    // The captured run number makes an outdated call harmless. If run 3 is skipped and a new
    // listening starts, m_listening is again 0 or more, but the run is now 4, so the old call does
    // nothing.
    m_services.later(ListeningMilliseconds, [this, run, index] {
        if (run == m_listeningRun && m_listening >= 0)
            listenTo(index + 1);
    });
    m_form.playInQuestionStyle(chordNotesText(chordNotesOf(chordVoicing(cell, 1), ListeningBass)));
}

void DaySessionMode::skipListening()
{
    stopListening();
}

void DaySessionMode::stopListening()
{
    // -1 means no listening is under way, so callers need not check first.
    if (m_listening < 0)
        return;
    m_listening = -1;
    ++m_listeningRun;
    m_frame->hide();
    m_escape->setEnabled(false);
    if (m_session)
        showPanel(m_panelText);
}

void DaySessionMode::showPanel(const QString &text)
{
    m_panelText = text;
    setPanelText(text);
}

void DaySessionMode::setPanelText(const QString &text)
{
    m_panel->setText(text);
    // The longest texts take a smaller size rather than run over the window's edge.
    QFont font = m_panel->font();
    const int room = PanelRight - m_panel->x();
    for (int size : {11, 10, 9, 8}) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (std::all_of(lines.begin(), lines.end(),
                        [&](const QString &line) { return metrics.horizontalAdvance(line) <= room; }))
            break;
    }
    m_panel->setFont(font);
    m_panel->adjustSize();
    // Its last line on the style's line; a line above it sits between the grid and that line
    // (the score and "?" below leave no room).
    const int linesAbove = static_cast<int>(text.count(QLatin1Char('\n')));
    m_panel->move(m_panel->x(), m_form.styleNotePlace().y() - linesAbove * QFontMetrics(font).lineSpacing());
    m_panel->show();
}

void DaySessionMode::questionAsked(const TrainerState &)
{
    // "?" during the guided listening ends it.
    stopListening();
    m_pressedOnce = false;
    m_firstPressRight = false;
}

// Remembers whether the first press was right, but ends the question only on a right one: wrong
// then right is counted as a miss at first press.
void DaySessionMode::pressJudged(const TrainerState &state)
{
    if (!m_session)
        return;
    const bool right = state.ClickedCell == state.AskedChord;
    if (!m_pressedOnce) {
        m_pressedOnce = true;
        m_firstPressRight = right;
    }
    if (right)
        questionEnded(m_firstPressRight);
}

// Giving up counts as not right at first press.
void DaySessionMode::questionGivenUp(const TrainerState &)
{
    if (m_session)
        questionEnded(false);
}

void DaySessionMode::questionEnded(bool rightAtFirstPress)
{
    m_session->answered(rightAtFirstPress);
    if (m_session->finished()) {
        // After the handler that judged the answer has done all its steps.
        m_services.later(0, [this] { finish(); });
        return;
    }
    m_form.setQuestionOrder({m_session->nextCell()});
}

void DaySessionMode::finish()
{
    if (!m_session || !m_session->finished())
        return;
    const TrainerState &state = m_form.trainerState();
    const QString summary = summaryText(); // the series' score, before the next series clears it
    SeriesSettings back = m_before;
    back.width = voicingWidthOf(state.PositionMode);
    back.style = playingStyleOf(state.Arpeggiated);
    m_starting = true;
    const bool written = m_form.applySettings(back);
    m_starting = false;
    if (!written)
        return; // the box has said why; the session's last series stays on
    m_session.reset();
    if (m_progressions > 0 && m_services.askProgressions) {
        // The cells' summary, the progressions counted apart: they follow in their window.
        showPanel(summary + QStringLiteral("\nÀ suivre : ") + plural(m_progressions, "enchaînement", "enchaînements"));
        m_services.askProgressions();
        return;
    }
    showPanel(summary + QStringLiteral("\nProchaine séance : ") + nextSessionText(localDayOf(m_services.nowUtcMs())));
}

QString DaySessionMode::summaryText() const
{
    // The record line's counts, over the session's series (one, or more when taken up again).
    const TrainerState &state = m_form.trainerState();
    const int questions = m_earlier.questions + state.QuestionCount;
    const int correct = m_earlier.correct + state.CorrectCount;
    const int judged = correct + m_earlier.wrong + state.WrongCount + m_earlier.abandons + state.AbandonCount;
    const double seconds = static_cast<double>(m_earlier.reflectionMs) / 1000.0 + static_cast<double>(state.TotalReflection);
    const char separator = m_services.decimalSeparator;
    QString text = QStringLiteral("Séance terminée : ") + plural(m_session->askedCount(), "question", "questions")
                   + QStringLiteral(", ") + QString::number(m_session->rightAtFirstPressCount())
                   + QStringLiteral(" du premier coup");
    if (judged > 0)
        text += QStringLiteral(", ")
                + QString::fromStdString(RealText(20.0 * correct / judged, 5, separator)) + QStringLiteral("/20");
    if (questions > 0)
        text += QStringLiteral(", ") + QString::fromStdString(RealText(seconds / questions, 4, separator))
                + QStringLiteral(" s");
    return text;
}

void DaySessionMode::seriesStarted(const TrainerState &)
{
    if (m_starting)
        return;
    // Another choice of the menu: the session is over, unfinished.
    stopListening();
    m_session.reset();
    m_panel->hide();
}

QString DaySessionMode::nextSessionText(std::int64_t today)
{
    const CellMemories cells = readCellMemories(m_history);
    const DayPlanSettings settings = m_services.settings();
    const std::optional<NextSession> next = nextSession(cells, today, settings);
    if (!next)
        return QStringLiteral("aucune");
    QString when;
    if (next->day == today + 1) {
        when = QStringLiteral("demain");
    } else {
        const CivilDate date = civilDate(next->day);
        when = QStringLiteral("le ")
               + QString::fromStdString(shortDateText({date.year, date.month, date.day, 0, 0, 0, 0},
                                                      m_services.shortDateFormat));
    }
    // The Mémoire chart counts the cells due on each day: the new ones and those already
    // overdue (on its today's bar) are said apart.
    const int neverAsked = static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const CellMemory &cell) { return cell.reviews == 0; }));
    const int fresh = std::min(neverAsked, std::max(0, settings.newCellsPerDay));
    const int overdue = static_cast<int>(std::count_if(cells.begin(), cells.end(), [today](const CellMemory &cell) {
        return cell.reviews > 0 && dueDay(cell) <= today;
    }));
    QStringList apart;
    if (fresh > 0)
        apart << plural(fresh, "nouveau", "nouveaux");
    if (overdue > 0)
        apart << plural(overdue, "en retard", "en retard");
    QString text = when + QStringLiteral(", ") + plural(next->cells, "accord", "accords");
    if (!apart.isEmpty())
        text += QStringLiteral(" dont ") + apart.join(QStringLiteral(" et "));
    return text;
}

} // namespace accords

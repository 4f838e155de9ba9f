// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/TrainerEngine.h"

#include "base/Clock.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "trainer/QuestionSound.h"
#include "trainer/TrainerObserver.h"
#include "trainer/TrainerState.h"
#include "trainer/TrainerView.h"

#include <algorithm>

namespace accords {

// Runs the question cycle on a TrainerState it shares by reference with its caller, so the state,
// clock, sound and view must outlive the engine. A series is opened first; each question then
// takes the chord at ShufflePos, plays it, and stays pending until a right answer or a give-up.
// QuestionPending gates judging and also tells the score computation whether to add a reflection
// time, so the order of the steps matters. Finishing writes the record before anything is reset.
// Observers are told after the state has changed.
TrainerEngine::TrainerEngine(TrainerState &state, const Clock &clock, RandomSource &random, QuestionSound &sound,
                             TrainerView &view, char decimalSeparator, RecordWriter writeRecord)
    : m_state(state), m_clock(clock), m_random(random), m_sound(sound), m_view(view),
      m_decimalSeparator(decimalSeparator), m_writeRecord(std::move(writeRecord))
{
}

void TrainerEngine::addObserver(TrainerObserver &observer)
{
    m_observers.add(observer);
}

void TrainerEngine::removeObserver(TrainerObserver &observer)
{
    m_observers.remove(observer);
}

// ---- Operations

void TrainerEngine::openFirstSeries()
{
    m_state.Category = categoryNumber(Category::Triads);
    // The count must be in place before init, which draws the order and shows the grid rows from
    // it.
    m_state.ChordTypeCount = familyWording(Category::Triads).chordTypeCount;
    m_view.showVoicingWidth(VoicingWidth::Close);
    m_state.PositionMode = positionModeOf(VoicingWidth::Close);
    init();
    affiche();
    m_view.setFresh(); // listen and give up hidden (init has hidden them already)
    m_view.showPlayingStyle(PlayingStyle::Arpeggiated);
    m_view.hideAnswer();
    m_state.Arpeggiated = true;
}

void TrainerEngine::askQuestion()
{
    m_view.hideAnswer();
    ++m_state.QuestionCount;
    affiche();
    // ShufflePos counts from 1 and still points at this question; startReflection moves it on.
    m_state.AskedChord = m_state.ShuffleOrder[static_cast<std::size_t>(m_state.ShufflePos)];
    posepro(); // returns once the chord has sounded
    m_view.setAsking();
    startReflection();

    // startReflection has already advanced the position, so 1 means it wrapped after the round's
    // last question. It is read before the observers are told, because one that calls
    // setQuestionOrder also puts the position back to 1.
    const bool roundFinished = m_state.ShufflePos == 1;
    m_observers.tell([this](TrainerObserver &o) { o.questionAsked(m_state); });
    if (roundFinished)
        m_observers.tell([this](TrainerObserver &o) { o.roundFinished(m_state); });
}

PressJudgement TrainerEngine::pressAt(int x, int y)
{
    // The cell is recorded even when the press is then ignored for lying left of the cells.
    m_state.ClickedCell = hitTest(x, y);
    if (x <= GridLeft)
        return PressJudgement::Ignored;
    return verifreponse();
}

PressJudgement TrainerEngine::answer(int cell)
{
    m_state.ClickedCell = cell;
    return verifreponse();
}

bool TrainerEngine::giveUp()
{
    if (!m_state.QuestionPending)
        return false;
    // The end time is taken before the jingle, whose call returns only once the sound is over. The
    // pending flag must be down before note, or this question's time would not be added to the
    // total.
    endReflection();
    ++m_state.AbandonCount;
    m_state.QuestionPending = false;
    m_view.showQuestionButton();
    affiche();
    note();
    m_view.hideGiveUp();
    m_view.showAnswer(m_state.AskedChord);
    m_sound.playAbandon();
    m_observers.tell([this](TrainerObserver &o) { o.questionGivenUp(m_state); });
    return true;
}

void TrainerEngine::replay()
{
    Audition();
    m_observers.tell([this](TrainerObserver &o) { o.chordReplayed(m_state); });
}

TrainerEngine::Finish TrainerEngine::finishSeries()
{
    Finish finish = Finish::NothingToWrite;
    // A failed write returns before init, so the counters and the order survive and the user can
    // try again.
    if (!writeRecordOf(finish))
        return finish;
    init();
    return finish;
}

TrainerEngine::Finish TrainerEngine::finishSeries(const SeriesSettings &next)
{
    Finish finish = Finish::NothingToWrite;
    if (!writeRecordOf(finish))
        return finish;
    // Has to come before init, which permutes the new ChordTypeCount.
    applySettings(next);
    init();
    affiche(); // as the family entries do once more
    return finish;
}

TrainerEngine::Finish TrainerEngine::finishLastSeries()
{
    Finish finish = Finish::NothingToWrite;
    // The result can be dropped: nothing follows that a failure should stop, and finish carries
    // the outcome.
    writeRecordOf(finish);
    return finish;
}

SeriesSettings TrainerEngine::seriesSettings() const
{
    return {categoryOf(m_state.Category), voicingWidthOf(m_state.PositionMode), playingStyleOf(m_state.Arpeggiated),
            m_state.Category == PersonalCategory ? m_chordSet : std::vector<int>{}};
}

void TrainerEngine::setQuestionOrder(const std::vector<int> &chordTypes)
{
    // Slot 0 is unused. Types {5, 9} fill slots 1 and 2 and the rest become EmptySlot, which
    // clears the former order and marks the end of the round.
    for (std::size_t position = 1; position < m_state.ShuffleOrder.size(); ++position)
        m_state.ShuffleOrder[position] = position <= chordTypes.size() ? chordTypes[position - 1] : EmptySlot;
    m_state.ShufflePos = 1;
}

void TrainerEngine::playInQuestionStyle(const std::string &chordNotes)
{
    // The style is read at the time of playing.
    m_sound.playChord(chordNotes, m_state.Arpeggiated);
}

// ---- Steps

void TrainerEngine::init()
{
    clearScore(m_state);
    affiche();
    m_view.setFresh();
    m_state.QuestionPending = false;
    permute(m_state, m_state.ChordTypeCount, m_random);
    m_state.TotalReflection = 0;
    m_state.ShufflePos = 1;
    m_view.showGridRows(m_state.ChordTypeCount);
    m_view.hideAnswer();
    // Told last, so that an order an observer sets in reply is not overwritten by permute.
    m_observers.tell([this](TrainerObserver &o) { o.seriesStarted(m_state); });
}

void TrainerEngine::posepro()
{
    const int voicingNumber = drawVoicingNumber(voicingWidthOf(m_state.PositionMode), m_random);
    // The drawn notes are kept in the state, so a replay sounds the same voicing without a new
    // draw.
    m_state.ChordNotes = drawChordNotes(chordVoicing(m_state.AskedChord, voicingNumber), m_random);
    Audition();
}

void TrainerEngine::Audition()
{
    playInQuestionStyle(m_state.ChordNotes);
}

PressJudgement TrainerEngine::verifreponse()
{
    // A right answer or a give-up clears the flag, so later presses on the grid change no counter
    // until the next question.
    if (!m_state.QuestionPending)
        return PressJudgement::Ignored;
    const PressJudgement judgement =
        m_state.ClickedCell == m_state.AskedChord ? PressJudgement::Right : PressJudgement::Wrong;
    if (judgement == PressJudgement::Right) {
        endReflection(); // before the jingle: it is no reflection time
        m_sound.playSuccess();
        m_view.showAnswer(m_state.AskedChord);
        ++m_state.CorrectCount;
        affiche();
        m_view.hideGiveUp();
        // Cleared before note, which adds the reflection time only when no question is pending.
        m_state.QuestionPending = false;
        m_view.showQuestionButton();
        note();
    } else {
        // The question stays pending: each further wrong press counts again, and note refreshes
        // the mark without adding time.
        m_sound.playFailure();
        ++m_state.WrongCount;
        affiche();
        note();
    }
    m_observers.tell([this](TrainerObserver &o) { o.pressJudged(m_state); });
    return judgement;
}

void TrainerEngine::note()
{
    m_view.showMarkAndMeanTime(accords::note(m_state, m_decimalSeparator));
}

void TrainerEngine::maj()
{
    m_state.ClockReading = secondsSinceMidnight(m_clock.now());
    // Divided before the conversion, so the reading is in whole seconds.
    m_state.SteadyReading = static_cast<double>(m_clock.steadyMilliseconds() / 1000);
}

void TrainerEngine::affiche()
{
    m_view.showScore(afficheTexts(m_state, m_decimalSeparator));
}

void TrainerEngine::applySettings(const SeriesSettings &settings)
{
    m_state.Category = categoryNumber(settings.category);
    m_chordSet = settings.chordSet;
    m_state.ChordTypeCount = settings.chordTypeCount();
    m_state.PositionMode = settings.positionMode();
    m_view.showVoicingWidth(settings.width);
    m_state.Arpeggiated = settings.arpeggiated();
    m_view.showPlayingStyle(settings.style);
}

// Returns whether the caller may go on: true also when no question was asked and nothing was
// written, false only when writing failed.
bool TrainerEngine::writeRecordOf(Finish &finish)
{
    finish = Finish::NothingToWrite;
    if (m_state.QuestionCount == 0)
        return true;
    if (const std::optional<std::string> failure = m_writeRecord(m_state)) {
        finish = Finish::Failed;
        m_view.showRecordFailure(*failure);
        return false;
    }
    finish = Finish::Written;
    // Told before the caller resets the score, so observers still see the finished series'
    // counters.
    m_observers.tell([this](TrainerObserver &o) { o.seriesFinished(m_state); });
    return true;
}

void TrainerEngine::startReflection()
{
    m_state.QuestionPending = true;
    // Read after posepro has returned, so the time the chord takes to sound is not counted.
    maj();
    m_state.QuestionStart = m_state.ClockReading;
    m_state.SteadyStart = m_state.SteadyReading;
    ++m_state.ShufflePos;
    // An order set by an addition may ask fewer types than are in play: its round ends at
    // its first empty slot.
    if (m_state.ShufflePos > m_state.ChordTypeCount
        || m_state.ShuffleOrder[static_cast<std::size_t>(m_state.ShufflePos)] == EmptySlot)
        m_state.ShufflePos = 1;
}

// Only stores the readings; the time joins the total when note runs with the pending flag down.
void TrainerEngine::endReflection()
{
    maj();
    m_state.QuestionEnd = m_state.ClockReading;
    m_state.SteadyEnd = m_state.SteadyReading;
}

} // namespace accords

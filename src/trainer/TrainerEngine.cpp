// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/TrainerEngine.h"

#include "base/Clock.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "trainer/QuestionSound.h"
#include "trainer/TrainerObserver.h"
#include "trainer/TrainerState.h"

#include <algorithm>

namespace accords {

TrainerEngine::TrainerEngine(TrainerState &state, const Clock &clock, RandomSource &random, QuestionSound &sound,
                             RecordWriter writeRecord)
    : m_state(state), m_clock(clock), m_random(random), m_sound(sound), m_writeRecord(std::move(writeRecord))
{
}

void TrainerEngine::addObserver(TrainerObserver &observer)
{
    m_observers.push_back(&observer);
}

void TrainerEngine::removeObserver(TrainerObserver &observer)
{
    std::erase(m_observers, &observer);
}

template <typename Hook> void TrainerEngine::tell(Hook hook)
{
    // An observer may add or remove one while being told: one added hears from the next
    // event on, one removed hears no more.
    const std::vector<TrainerObserver *> observers = m_observers;
    for (TrainerObserver *observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            hook(*observer);
    }
}

// ---- Whole operations

void TrainerEngine::askQuestion()
{
    countQuestion();
    takeNextChord();
    voiceQuestion();
    playQuestion();
    startReflection();
    tellQuestionAsked();
}

PressJudgement TrainerEngine::answer(int cell, char decimalSeparator)
{
    m_state.ClickedCell = cell;
    const PressJudgement judgement = judge(cell);
    switch (judgement) {
    case PressJudgement::Ignored:
        return judgement;
    case PressJudgement::Right:
        endReflection();
        playSuccess();
        countRight();
        closeQuestion();
        break;
    case PressJudgement::Wrong:
        playFailure();
        countWrong();
        break;
    }
    markAndMeanTime(decimalSeparator);
    tellPressJudged();
    return judgement;
}

bool TrainerEngine::giveUp(char decimalSeparator)
{
    if (!m_state.QuestionPending)
        return false;
    endReflection();
    countAbandon();
    closeQuestion();
    markAndMeanTime(decimalSeparator);
    playAbandon();
    tellQuestionGivenUp();
    return true;
}

void TrainerEngine::replay()
{
    playQuestion();
    tellChordReplayed();
}

TrainerEngine::Finish TrainerEngine::finishSeries(std::string *failureText)
{
    Finish finish = Finish::NothingToWrite;
    if (seriesHasQuestions()) {
        if (const auto failure = writeRecord()) {
            if (failureText != nullptr)
                *failureText = *failure;
            return Finish::Failed;
        }
        finish = Finish::Written;
    }
    resetSeries();
    tellSeriesStarted();
    return finish;
}

// ---- Steps

void TrainerEngine::resetSeries()
{
    clearScore(m_state);
    m_state.QuestionPending = false;
    permute(m_state, m_state.ChordTypeCount, m_random);
    m_state.TotalReflection = 0;
    m_state.ShufflePos = 1;
    m_roundFinished = false;
}

void TrainerEngine::countQuestion()
{
    ++m_state.QuestionCount;
}

void TrainerEngine::takeNextChord()
{
    m_state.AskedChord = m_state.ShuffleOrder[static_cast<std::size_t>(m_state.ShufflePos)];
}

void TrainerEngine::voiceQuestion()
{
    const int voicingNumber = drawVoicingNumber(m_state.PositionMode, m_random);
    m_state.ChordNotes = drawChordNotes(chordVoicing(m_state.AskedChord, voicingNumber), m_random);
}

void TrainerEngine::playQuestion()
{
    playInQuestionStyle(m_state.ChordNotes);
}

void TrainerEngine::playInQuestionStyle(const std::string &chordNotes)
{
    // The style is read at the time of playing.
    m_sound.playChord(chordNotes, m_state.Arpeggiated);
}

void TrainerEngine::startReflection()
{
    m_state.QuestionPending = true;
    readClock();
    m_state.QuestionStart = m_state.ClockReading;
    m_state.SteadyStart = m_state.SteadyReading;
    ++m_state.ShufflePos;
    // An order set by an addition may ask fewer types than are in play: its round ends at
    // its first empty slot.
    m_roundFinished = m_state.ShufflePos > m_state.ChordTypeCount
                      || m_state.ShuffleOrder[static_cast<std::size_t>(m_state.ShufflePos)] == EmptySlot;
    if (m_roundFinished)
        m_state.ShufflePos = 1;
}

void TrainerEngine::readClock()
{
    m_state.ClockReading = secondsSinceMidnight(m_clock.now());
    m_state.SteadyReading = static_cast<double>(m_clock.steadyMilliseconds() / 1000);
}

PressJudgement TrainerEngine::judge(int cell) const
{
    if (!m_state.QuestionPending)
        return PressJudgement::Ignored;
    return cell == m_state.AskedChord ? PressJudgement::Right : PressJudgement::Wrong;
}

void TrainerEngine::endReflection()
{
    readClock();
    m_state.QuestionEnd = m_state.ClockReading;
    m_state.SteadyEnd = m_state.SteadyReading;
}

void TrainerEngine::playSuccess()
{
    m_sound.playSuccess();
}

void TrainerEngine::playFailure()
{
    m_sound.playFailure();
}

void TrainerEngine::playAbandon()
{
    m_sound.playAbandon();
}

void TrainerEngine::closeQuestion()
{
    m_state.QuestionPending = false;
}

NoteTexts TrainerEngine::markAndMeanTime(char decimalSeparator)
{
    return note(m_state, decimalSeparator);
}

std::optional<std::string> TrainerEngine::writeRecord()
{
    if (auto failure = m_writeRecord(m_state))
        return failure;
    tell([this](TrainerObserver &o) { o.seriesFinished(m_state); });
    return std::nullopt;
}

bool TrainerEngine::seriesHasQuestions() const
{
    return m_state.QuestionCount > 0;
}

void TrainerEngine::setQuestionOrder(const std::vector<int> &chordTypes)
{
    for (std::size_t position = 1; position < m_state.ShuffleOrder.size(); ++position)
        m_state.ShuffleOrder[position] = position <= chordTypes.size() ? chordTypes[position - 1] : EmptySlot;
    m_state.ShufflePos = 1;
}

// ---- Telling the observers

void TrainerEngine::tellQuestionAsked()
{
    tell([this](TrainerObserver &o) { o.questionAsked(m_state); });
    if (m_roundFinished) {
        m_roundFinished = false;
        tell([this](TrainerObserver &o) { o.roundFinished(m_state); });
    }
}

void TrainerEngine::tellPressJudged()
{
    tell([this](TrainerObserver &o) { o.pressJudged(m_state); });
}

void TrainerEngine::tellChordReplayed()
{
    tell([this](TrainerObserver &o) { o.chordReplayed(m_state); });
}

void TrainerEngine::tellSeriesStarted()
{
    tell([this](TrainerObserver &o) { o.seriesStarted(m_state); });
}

void TrainerEngine::tellQuestionGivenUp()
{
    tell([this](TrainerObserver &o) { o.questionGivenUp(m_state); });
}

} // namespace accords

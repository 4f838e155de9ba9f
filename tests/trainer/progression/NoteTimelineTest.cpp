// SPDX-License-Identifier: GPL-3.0-or-later
// The progression's notes in time: each chord on its beat, one beat of rest after the cadence,
// silenced at once; and the scheduler's thread, which never makes its caller wait.
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "base/RandomSource.h"
#include "trainer/progression/PlaybackScheduler.h"
#include "trainer/progression/ProgressionExercise.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace accords;

namespace {

// Plays events through a timeline on a manual clock, as the scheduler's thread would: the
// notes sounding after each instant with events.
std::map<long long, std::set<int>> heard(NoteTimeline &timeline, fakes::ManualClock &clock)
{
    std::map<long long, std::set<int>> sounding;
    std::set<int> now;
    while (const auto next = timeline.nextDue()) {
        clock.advanceMilliseconds(*next - clock.elapsedMilliseconds());
        for (const NoteEvent &e : timeline.takeDue(clock.elapsedMilliseconds())) {
            if (e.on)
                EXPECT_TRUE(now.insert(e.note).second) << e.note << " on twice at " << e.milliseconds;
            else
                now.erase(e.note);
        }
        sounding[clock.elapsedMilliseconds()] = now;
    }
    return sounding;
}

} // namespace

// The sound of one question: the cadence, exactly one beat of rest, then every chord of the
// progression on its beat (block chords one beat each, arpeggios half a beat a note).
TEST(NoteTimeline, everyChordOnItsBeatAndOneBeatOfRest)
{
    struct Case {
        bool arpeggiated;
        int tempo;
        std::vector<long long> chordStarts; // cadence I IV V I, then the progression's four
        long long restStart;
        long long end;
    };
    const std::vector<Case> cases = {
        {false, 60, {0, 1000, 2000, 3000, 5000, 6000, 7000, 8000}, 4000, 9000},
        {false, 120, {0, 500, 1000, 1500, 2500, 3000, 3500, 4000}, 2000, 4500},
        {true, 120, {0, 1000, 2000, 3000, 4500, 5500, 6500, 7500}, 4000, 8500},
        {true, 40, {0, 3000, 6000, 9000, 13500, 16500, 19500, 22500}, 12000, 25500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tempo) + (c.arpeggiated ? " arpeggiated" : " block"));
        fakes::ManualClock clock;
        fakes::RecordingProgressionSound sound;
        RandomSource random(1);
        ProgressionExercise exercise(sound, clock, random);
        exercise.setSettings({1, ModeChoice::Both, c.tempo, c.arpeggiated});
        RandomSource voicing(7);
        const Progression p = realiseProgression({0, Mode::Major}, 0, voicing);
        exercise.ask(p);
        NoteTimeline timeline;
        timeline.add(noteEvents(sound.played.at(0)));
        const auto sounding = heard(timeline, clock);

        std::vector<FourVoices> chords = p.cadence;
        chords.insert(chords.end(), p.voices.begin(), p.voices.end());
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const long long start = c.chordStarts[i];
            ASSERT_TRUE(sounding.count(start)) << "chord " << i << " does not start at " << start;
            // Its bass sounds from its start (alone, when arpeggiated), its soprano by its last step.
            EXPECT_TRUE(sounding.at(start).count(chords[i][Bass])) << "chord " << i;
            if (!c.arpeggiated)
                EXPECT_EQ(sounding.at(start), std::set<int>(chords[i].begin(), chords[i].end())) << "chord " << i;
            else
                EXPECT_EQ(sounding.at(start).size(), 1U) << "chord " << i;
        }
        EXPECT_TRUE(sounding.at(c.restStart).empty()) << "the rest starts when the cadence ends";
        EXPECT_EQ(sounding.lower_bound(c.restStart + 1)->first, c.chordStarts[4]) << "nothing during the rest";
        EXPECT_EQ(sounding.rbegin()->first, c.end);
        EXPECT_TRUE(sounding.rbegin()->second.empty());
        EXPECT_FALSE(timeline.busy());
    }
}

// Cleared midway: the notes sounding go off at once, nothing else comes; an off for a note
// already silenced is not sent.
TEST(NoteTimeline, clearedSilencesWhatSoundsAndDropsTheRest)
{
    NoteTimeline timeline;
    timeline.add(noteEvents({{{48, 60}, 1000}, {{50}, 1000}}));
    EXPECT_EQ(timeline.takeDue(500), (std::vector<NoteEvent>{{0, 48, true}, {0, 60, true}}));
    EXPECT_TRUE(timeline.busy());
    EXPECT_EQ(timeline.clear(700), (std::vector<NoteEvent>{{700, 48, false}, {700, 60, false}}));
    EXPECT_FALSE(timeline.busy());
    EXPECT_FALSE(timeline.nextDue());
    EXPECT_TRUE(timeline.takeDue(5000).empty());
    timeline.add({{0, 62, false}, {0, 64, true}});
    EXPECT_EQ(timeline.takeDue(0), (std::vector<NoteEvent>{{0, 64, true}}));
}

// The real thread: play() and stop() return at once; stop() has silenced what sounded when it
// returns, and nothing more is sent.
TEST(PlaybackScheduler, stopSilencesAtOnceAndTheRestNeverComes)
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int, bool>> sent;
    {
        PlaybackScheduler scheduler([&](int note, bool on) {
            std::lock_guard lock(mutex);
            sent.emplace_back(note, on);
            arrived.notify_all();
        });
        // A minute-long note, then another: only the first can start before the stop.
        scheduler.play({{0, 60, true}, {60000, 60, false}, {60000, 64, true}, {61000, 64, false}});
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return !sent.empty(); }));
        }
        EXPECT_TRUE(scheduler.busy());
        scheduler.play({{0, 67, true}, {60000, 67, false}}); // in place of the first: 60 off first
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() == 3; }));
        }
        scheduler.play({{0, 84, true}, {60000, 84, false}}, true); // over it
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() == 4; }));
        }
        scheduler.stop();
        std::lock_guard lock(mutex);
        EXPECT_EQ(sent, (std::vector<std::pair<int, bool>>{{60, true}, {60, false}, {67, true}, {84, true},
                                                          {67, false}, {84, false}}));
        EXPECT_FALSE(scheduler.busy());
    }
    EXPECT_EQ(sent.size(), 6U) << "nothing after the stop, nor when the scheduler goes";
}

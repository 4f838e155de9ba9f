// SPDX-License-Identifier: GPL-3.0-or-later
// Where on the synth's own clock (the frames it has rendered) a message sent at a moment of
// the steady clock is applied: the moment plus an offset that stays as it is but for the two
// clocks' slow drift, so that two messages sent 500 ms apart sound 500 ms apart whatever the
// audio period.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace accords {

// Plain arithmetic on given times and frame counts: no clock and no synth of its own.
//
// The synth renders ahead of what is heard, a period at a time, so the frames rendered at a
// given moment move within one period of a steady line. At the clock's start (the first note
// after the audio output started; frameNow() starts nothing) a message is placed one look-ahead beyond the frames rendered;
// every later message keeps the offset that this gave between the steady clock and the frames,
// but for the slow drift between the two (through a private PulseAudio daemon the frames rendered
// gain 500 to 800 parts per million on the system's clock without a dropout heard): when a
// message came nearer to being late, or to counting as a dropout, than it does in step, the
// offset moves back towards the look-ahead by at most 0.5 ms in 500 ms.
// Two things start the clock again from the message that shows them:
// - a message whose frame is already rendered (the output ran further ahead than the look-ahead
//   allows): it is applied at once, at the frames rendered, never before them, and so are the
//   messages sent with it (within a block's time); the next message after them starts the clock;
// - frames rendered that fell more than a period and the look-ahead behind the steady line (the
//   output stood still while the sound ran dry: a dropout, counted): the messages after it would
//   otherwise come late by the time lost.
class SynthClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // FluidSynth's block: it applies events between blocks of this many frames.
    static constexpr std::int64_t BlockFrames = 64;

    // periodFrames: what the audio output renders at a time; the look-ahead is that period and
    // 10 ms (half a period where that is longer) for the output's unevenness: through
    // PulseAudio the render now and then runs several milliseconds further ahead.
    SynthClock(double sampleRate, std::int64_t periodFrames);

    // The next message starts the clock (the audio output has just started).
    void restart();
    // The frame at which a message sent at `sent` is applied, `rendered` frames having been
    // rendered by then: never before `rendered`.
    std::int64_t frameFor(TimePoint sent, std::int64_t rendered);
    // The frame for a message that needs no time of its own (a controller sent while the clock
    // has not started): at once, after every message sent before it. The clock stays as it is.
    std::int64_t frameNow(std::int64_t rendered);
    // Looks at the frames rendered at `now` without a message: counts a dropout and starts
    // the clock again when they fell behind. Whether one was counted.
    bool observe(TimePoint now, std::int64_t rendered);

    // The tick of FluidSynth's sequencer on the synth's own timer (milliseconds of frames
    // rendered, counted at each block) that is reached at the first block starting at or
    // after `frame`: an event at that tick is applied at that block, not one before.
    static std::uint32_t tickFor(std::int64_t frame, double sampleRate);
    // The frames rendered when the sequencer says `tick`: the block that reached it.
    static std::int64_t framesAt(std::uint32_t tick, double sampleRate);

    std::int64_t lookAheadFrames() const { return m_lookAhead; }
    int dropouts() const { return m_dropouts; }
    int lateMessages() const { return m_late; }
    bool started() const { return m_started; }

private:
    std::int64_t steadyFrames(TimePoint at) const;
    bool fellBehind(std::int64_t steady, std::int64_t rendered) const;

    double m_sampleRate;
    std::int64_t m_period;
    std::int64_t m_lookAhead;
    bool m_started = false;
    std::int64_t m_offset = 0; // frame = steady frames + offset
    std::int64_t m_last = 0;   // the last frame given: the order of the messages is kept
    std::int64_t m_lastSteady = 0;
    std::int64_t m_margin = 0; // how far ahead of the frames rendered the last message was placed
    std::optional<std::int64_t> m_burstUntil; // after a late message: until when others follow it at once
    int m_dropouts = 0;
    int m_late = 0;
};

} // namespace accords

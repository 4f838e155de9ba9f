// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/SynthClock.h"

#include <algorithm>
#include <cmath>

namespace accords {

SynthClock::SynthClock(double sampleRate, std::int64_t periodFrames)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 44100.0), m_period(std::max<std::int64_t>(periodFrames, BlockFrames))
{
    const auto tenMilliseconds = static_cast<std::int64_t>(std::ceil(m_sampleRate * 0.010));
    m_lookAhead = m_period + std::max(m_period / 2, tenMilliseconds);
}

void SynthClock::restart()
{
    m_started = false;
    m_burstUntil.reset();
}

std::int64_t SynthClock::steadyFrames(TimePoint at) const
{
    const double seconds = std::chrono::duration<double>(at.time_since_epoch()).count();
    return std::llround(seconds * m_sampleRate);
}

bool SynthClock::fellBehind(std::int64_t steady, std::int64_t rendered) const
{
    // In step, the frames rendered lie within a period of the line the clock's start drew
    // (steady + offset - look-ahead), and the look-ahead's margin again for the unevenness.
    return steady + m_offset - rendered > 2 * m_lookAhead;
}

bool SynthClock::observe(TimePoint now, std::int64_t rendered)
{
    if (!m_started || !fellBehind(steadyFrames(now), rendered))
        return false;
    ++m_dropouts;
    m_started = false;
    return true;
}

std::int64_t SynthClock::frameFor(TimePoint sent, std::int64_t rendered)
{
    const std::int64_t steady = steadyFrames(sent);
    if (m_burstUntil && steady >= *m_burstUntil) {
        m_burstUntil.reset();
        m_started = false;
    }
    observe(sent, rendered);
    if (!m_started) {
        m_offset = rendered + m_lookAhead - steady;
        m_started = true;
        m_margin = m_lookAhead;
    } else {
        // The synth's clock and the steady one run at rates up to a thousand parts per million
        // apart (a sound server's clock): when the last message came nearer to being late, or
        // to counting as a dropout, than it does in step, the offset moves towards the
        // look-ahead by at most 1000 parts per million of the time since (nothing between a
        // chord's notes, 0.5 ms in 500 ms). Otherwise it stays as it is.
        const std::int64_t most = std::max<std::int64_t>(steady - m_lastSteady, 0) / 1000;
        // In step the margin falls within half a period either side of the look-ahead, once
        // the offset sits in the middle of the render's steps; an eighth more either side
        // keeps it from moving to and fro.
        const std::int64_t band = m_period / 2 + m_period / 8;
        const std::int64_t low = m_lookAhead - band;
        const std::int64_t high = m_lookAhead + band;
        if (m_margin < low)
            m_offset += std::min(low - m_margin, most);
        else if (m_margin > high)
            m_offset -= std::min(m_margin - high, most);
    }
    m_lastSteady = steady;
    std::int64_t frame = steady + m_offset;
    m_margin = frame - rendered;
    if (frame < rendered) {
        // Already rendered: at once. The messages sent with it (a chord's notes, within a
        // block) follow it at once too; the clock starts again with the next one after them.
        ++m_late;
        m_offset = rendered - steady;
        m_burstUntil = steady + BlockFrames;
        frame = rendered;
    }
    // A message is never placed before one sent earlier (the clock started again).
    frame = std::max(frame, m_last);
    m_last = frame;
    return frame;
}

std::int64_t SynthClock::frameNow(std::int64_t rendered)
{
    m_last = std::max(rendered, m_last);
    return m_last;
}

std::uint32_t SynthClock::tickFor(std::int64_t frame, double sampleRate)
{
    // The sequencer's time on the synth's timer is the milliseconds of frames rendered,
    // truncated, read before each block: block b reaches tick floor(1000 b / rate), and the
    // block before it a smaller one (a block lasts more than a millisecond).
    const std::int64_t block = (std::max<std::int64_t>(frame, 0) + BlockFrames - 1) / BlockFrames * BlockFrames;
    return static_cast<std::uint32_t>(static_cast<long>(1000.0 * static_cast<double>(block) / sampleRate));
}

std::int64_t SynthClock::framesAt(std::uint32_t tick, double sampleRate)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(tick) * sampleRate / 1000.0));
}

} // namespace accords

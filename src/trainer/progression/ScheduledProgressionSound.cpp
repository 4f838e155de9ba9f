// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ScheduledProgressionSound.h"

#include "trainer/progression/PlaybackScheduler.h"

namespace accords {

void ScheduledProgressionSound::play(const std::vector<SoundStep> &steps)
{
    // Steps hold durations, while the scheduler is given events timed from the start, hence the
    // conversion.
    m_scheduler.play(noteEvents(steps));
}

void ScheduledProgressionSound::jingle(ProgressionJingle jingle)
{
    // The extra true sets this call apart from play(): a jingle sounds over what is playing
    // instead of replacing it.
    m_scheduler.play(noteEvents(jingleSteps(jingle, m_random)), true);
}

void ScheduledProgressionSound::stop()
{
    m_scheduler.stop();
}

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's sound through a playback scheduler: nothing it plays blocks the window.
#pragma once

#include "trainer/progression/ProgressionSound.h"

namespace accords {

class PlaybackScheduler;
class RandomSource;

class ScheduledProgressionSound final : public ProgressionSound {
public:
    // random draws the abandon jingle's notes; both must outlive this.
    ScheduledProgressionSound(PlaybackScheduler &scheduler, RandomSource &random)
        : m_scheduler(scheduler), m_random(random)
    {
    }

    void play(const std::vector<SoundStep> &steps) override;
    void jingle(ProgressionJingle jingle) override;
    void stop() override;

private:
    PlaybackScheduler &m_scheduler;
    RandomSource &m_random;
};

} // namespace accords

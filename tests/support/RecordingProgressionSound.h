// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/progression/ProgressionSound.h"

#include <vector>

namespace accords::fakes {

// A progression's sound that plays nothing and keeps what it was asked: the steps of each
// play, each jingle, the number of stops. (Header only: its users link the trainer.)
class RecordingProgressionSound final : public ProgressionSound {
public:
    void play(const std::vector<SoundStep> &steps) override { played.push_back(steps); }
    void jingle(ProgressionJingle jingle) override { jingles.push_back(jingle); }
    void stop() override { ++stops; }

    std::vector<std::vector<SoundStep>> played;
    std::vector<ProgressionJingle> jingles;
    int stops = 0;
};

} // namespace accords::fakes

// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's sound on a TMidi: steps as notes and block chords, rests as its waits.
#pragma once

#include "trainer/progression/ProgressionSound.h"

namespace accords {

class TMidi;

class TMidiProgressionSound final : public ProgressionSound {
public:
    explicit TMidiProgressionSound(TMidi &midi) : m_midi(midi) {}

    void play(const std::vector<SoundStep> &steps) override;
    // Right: three rising notes, quick; wrong, final and given up: the trainer's failure,
    // success and abandon jingles.
    void jingle(ProgressionJingle jingle) override;

private:
    TMidi &m_midi;
};

} // namespace accords

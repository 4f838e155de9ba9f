// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// Stops ALSA's library from printing its own errors (no sound card, no sequencer device):
// the ports find out from their results whether anything opened.
void silenceAlsaErrors();

} // namespace accords

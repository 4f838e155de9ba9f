// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the sound libraries' own messages off the terminal: the ports say in French what failed.
#pragma once

namespace accords {

// Stops ALSA's library from printing its own errors (no sound card, no sequencer device):
// the ports find out from their results whether anything opened.
void silenceAlsaErrors();

// While one lives, glib's warnings and criticals without a domain (libinstpatch's, about a
// damaged soundfont) are dropped.
class QuietSoundfontLoad {
public:
    QuietSoundfontLoad();
    ~QuietSoundfontLoad();
    QuietSoundfontLoad(const QuietSoundfontLoad &) = delete;
    QuietSoundfontLoad &operator=(const QuietSoundfontLoad &) = delete;

private:
    unsigned m_handler;
};

} // namespace accords

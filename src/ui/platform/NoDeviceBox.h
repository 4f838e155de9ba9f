// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// The start-up box that says no MIDI instrument could be found: the application title as
// caption, no icon, one OK button (Enter and Escape press it). Returns once it is closed.
void showNoDeviceBox();

} // namespace accords

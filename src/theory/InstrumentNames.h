// SPDX-License-Identifier: GPL-3.0-or-later
// The 128 General MIDI instruments by their French names, and an instrument as the trainer writes it.
#pragma once

#include <string>
#include <string_view>

namespace accords {

// The French name of General MIDI program `program` (1 .. 128), e.g. 20 -> "Orgue d'église";
// empty outside that range. UTF-8.
std::string_view generalMidiName(int program);

// An instrument as the instrument dialog lists it and the CSV writes it: its number from 1,
// its French name, and the sound source's own name in brackets when it has one that differs:
// "1 – Piano acoustique [Yamaha Grand Piano]", "41 – Violon".
std::string instrumentText(int program, std::string_view sourceName = {});

} // namespace accords

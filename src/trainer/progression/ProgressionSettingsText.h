// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's settings as the settings file keeps them, under progressions/*.
#pragma once

#include "trainer/FullSettings.h"
#include "trainer/progression/ProgressionExercise.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace accords {

namespace ProgressionSettingsKey {
inline constexpr std::string_view Level = "progressions/level";             // 1 .. 4
inline constexpr std::string_view Mode = "progressions/mode";               // major, minor, both
inline constexpr std::string_view Tempo = "progressions/tempo";             // 40 .. 160
inline constexpr std::string_view Arpeggiated = "progressions/arpeggiated"; // true, false
} // namespace ProgressionSettingsKey

// The settings from the store, each missing or unreadable value replaced by its own default.
ProgressionSettings readProgressionSettings(const SettingLookup &lookup);

// The texts to store for each key, in a fixed order.
std::vector<std::pair<std::string_view, std::string>> progressionSettingsTexts(const ProgressionSettings &settings);

} // namespace accords

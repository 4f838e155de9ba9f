// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/SeriesSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace accords {

// What the full trainer (--full) keeps from one run to the next, with the defaults of a first
// run. Stored as text under the keys below; a value that cannot be read falls back on its own.
struct FullSettings {
    int category = 1;        // 1..6
    int positionMode = 1;    // 1 réduites, 2 moyennes, 3 larges
    bool arpeggiated = true; // false: block chords
    int program = 1;         // General MIDI program of the instrument, 1..128 (Instrument)

    SeriesSettings series() const { return {category, positionMode, arpeggiated}; }
    bool operator==(const FullSettings &) const = default;
};

namespace FullSettingsKey {
inline constexpr std::string_view Category = "category";
inline constexpr std::string_view PositionMode = "positionMode";
inline constexpr std::string_view Arpeggiated = "arpeggiated";
inline constexpr std::string_view Program = "program";
} // namespace FullSettingsKey

// A stored whole number from lowest to highest, written in decimal with no blank or sign
// other than a leading '-'; nothing for any other text.
std::optional<int> readSettingNumber(std::string_view text, int lowest, int highest);
// "true" or "false" (as written), also "1" or "0"; nothing for any other text.
std::optional<bool> readSettingFlag(std::string_view text);

// The stored text of a key, nothing when the store has no such key.
using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;

// The settings from the store, each missing or unreadable value replaced by its default.
FullSettings readFullSettings(const SettingLookup &lookup);

// The texts to store for each key, in a fixed order.
std::vector<std::pair<std::string_view, std::string>> fullSettingsTexts(const FullSettings &settings);

} // namespace accords

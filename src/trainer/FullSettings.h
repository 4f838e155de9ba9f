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
    // The series they play: a family, or "Choix des accords…" (PersonalCategory, its chord
    // types in increasing order, at least MinimumChordSet of them).
    SeriesSettings series{};
    // What the full trainer adds: the family kept beside a personal set (1..6; the family of
    // the series otherwise) and the instrument's General MIDI program, 1..128 (Instrument).
    int family = 1;
    int program = 1;

    bool operator==(const FullSettings &) const = default;
};

namespace FullSettingsKey {
inline constexpr std::string_view Category = "category";
inline constexpr std::string_view PositionMode = "positionMode";
inline constexpr std::string_view Arpeggiated = "arpeggiated";
inline constexpr std::string_view Program = "program";
inline constexpr std::string_view ChordSet = "chordSet";
} // namespace FullSettingsKey

// A stored whole number from lowest to highest, written in decimal with no blank or sign
// other than a leading '-'; nothing for any other text.
std::optional<int> readSettingNumber(std::string_view text, int lowest, int highest);
// "true" or "false" (as written), also "1" or "0"; nothing for any other text.
std::optional<bool> readSettingFlag(std::string_view text);

// A personal chord set asks at least this many types.
inline constexpr int MinimumChordSet = 2;

// The chord types named in `text` ("2,7": numbers 1..40 separated by commas), in increasing
// order without repeats; empty when it names fewer than MinimumChordSet valid ones (blanks and
// numbers out of range are not counted).
std::vector<int> readChordSet(std::string_view text);
// "2,7": the types in increasing order separated by commas; empty for an empty set.
std::string chordSetText(const std::vector<int> &types);

// The stored text of a key, nothing when the store has no such key.
using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;

// The settings from the store, each missing or unreadable value replaced by its default.
FullSettings readFullSettings(const SettingLookup &lookup);

// The texts to store for each key, in a fixed order.
std::vector<std::pair<std::string_view, std::string>> fullSettingsTexts(const FullSettings &settings);

} // namespace accords

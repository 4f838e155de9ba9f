// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ProgressionSettingsText.h"

namespace accords {

// Starts from the struct's defaults and overwrites a field when its key is present and its text is
// accepted, so one bad value does not disturb the others.
ProgressionSettings readProgressionSettings(const SettingLookup &lookup)
{
    ProgressionSettings settings;
    if (const auto text = lookup(ProgressionSettingsKey::Level))
        settings.level = readSettingNumber(*text, 1, ProgressionLevels).value_or(settings.level);
    if (const auto text = lookup(ProgressionSettingsKey::Mode)) {
        // The match is exact and case-sensitive: "Major" fits no branch and leaves the default,
        // Both.
        if (*text == "major")
            settings.modes = ModeChoice::Major;
        else if (*text == "minor")
            settings.modes = ModeChoice::Minor;
        else if (*text == "both")
            settings.modes = ModeChoice::Both;
    }
    // The bounds are the ones beatMilliseconds clamps to; when no number comes back, the default
    // tempo stays.
    if (const auto text = lookup(ProgressionSettingsKey::Tempo))
        settings.tempo = readSettingNumber(*text, SlowestTempo, FastestTempo).value_or(settings.tempo);
    if (const auto text = lookup(ProgressionSettingsKey::Arpeggiated))
        settings.arpeggiated = readSettingFlag(*text).value_or(settings.arpeggiated);
    return settings;
}

std::vector<std::pair<std::string_view, std::string>> progressionSettingsTexts(const ProgressionSettings &settings)
{
    // These words must stay the ones readProgressionSettings compares with, or a stored mode would
    // read back as the default.
    const char *mode = settings.modes == ModeChoice::Major   ? "major"
                       : settings.modes == ModeChoice::Minor ? "minor"
                                                             : "both";
    // The keys are views of string constants, so they remain valid after the return.
    return {
        {ProgressionSettingsKey::Level, std::to_string(settings.level)},
        {ProgressionSettingsKey::Mode, mode},
        {ProgressionSettingsKey::Tempo, std::to_string(settings.tempo)},
        {ProgressionSettingsKey::Arpeggiated, settings.arpeggiated ? "true" : "false"},
    };
}

} // namespace accords

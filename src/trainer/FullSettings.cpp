// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/FullSettings.h"

#include <charconv>

namespace accords {

namespace {

std::string numberText(int value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

std::optional<int> readSettingNumber(std::string_view text, int lowest, int highest)
{
    int value = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<bool> readSettingFlag(std::string_view text)
{
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

FullSettings readFullSettings(const SettingLookup &lookup)
{
    FullSettings settings;
    const auto number = [&lookup](std::string_view key, int lowest, int highest, int fallback) {
        const std::optional<std::string> text = lookup(key);
        return text ? readSettingNumber(*text, lowest, highest).value_or(fallback) : fallback;
    };
    settings.category = number(FullSettingsKey::Category, 1, 6, settings.category);
    settings.positionMode = number(FullSettingsKey::PositionMode, 1, 3, settings.positionMode);
    settings.program = number(FullSettingsKey::Program, 1, 128, settings.program);
    if (const std::optional<std::string> text = lookup(FullSettingsKey::Arpeggiated))
        settings.arpeggiated = readSettingFlag(*text).value_or(settings.arpeggiated);
    return settings;
}

std::vector<std::pair<std::string_view, std::string>> fullSettingsTexts(const FullSettings &settings)
{
    return {
        {FullSettingsKey::Category, numberText(settings.category)},
        {FullSettingsKey::PositionMode, numberText(settings.positionMode)},
        {FullSettingsKey::Arpeggiated, settings.arpeggiated ? "true" : "false"},
        {FullSettingsKey::Program, numberText(settings.program)},
    };
}

} // namespace accords

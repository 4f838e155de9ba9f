// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/FullSettings.h"

#include <algorithm>
#include <charconv>

namespace accords {

namespace {

// Carries the full trainer's settings between typed values and stored texts. Reading goes key by
// key through the lookup and parses strictly, so a bad text costs its own setting and leaves the
// others alone. No stored number marks a personal set: a usable chord set, read last, is what
// turns the series personal, while the family read earlier stays beside it. Numbers are formatted
// and parsed with the charconv functions, which ignore the locale.
std::string numberText(int value)
{
    // The longest int, -2147483648, takes 11 characters. to_chars writes no terminating zero, so
    // the string is built from the two ends.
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
    // from_chars stops at the first character it cannot use: "12x" yields 12 with end short of
    // last, and is refused here. Overflow comes back in error.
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

std::vector<int> readChordSet(std::string_view text)
{
    std::vector<int> types;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma, substr(0, npos) takes all that remains. A bad piece is skipped by
        // itself: "2,,7,99" keeps 2 and 7.
        if (const std::optional<int> type = readSettingNumber(text.substr(0, comma), 1, 40))
            types.push_back(*type);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // unique drops adjacent repeats only, hence the sort first. The minimum is checked afterwards,
    // so "7,7" counts as one type and gives an empty set.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    if (static_cast<int>(types.size()) < MinimumChordSet)
        types.clear();
    return types;
}

std::string chordSetText(const std::vector<int> &types)
{
    std::string text;
    for (const int type : types) {
        if (!text.empty())
            text += ',';
        text += numberText(type);
    }
    return text;
}

FullSettings readFullSettings(const SettingLookup &lookup)
{
    FullSettings settings;
    SeriesSettings &series = settings.series;
    const auto number = [&lookup](std::string_view key, int lowest, int highest, int fallback) {
        const std::optional<std::string> text = lookup(key);
        return text ? readSettingNumber(*text, lowest, highest).value_or(fallback) : fallback;
    };
    settings.family = number(FullSettingsKey::Category, 1, FamilyCount, settings.family);
    series.category = categoryOf(settings.family);
    series.width = voicingWidthOf(number(FullSettingsKey::PositionMode, 1, VoicingWidthCount, series.positionMode()));
    settings.program = number(FullSettingsKey::Program, 1, 128, settings.program);
    if (const std::optional<std::string> text = lookup(FullSettingsKey::Arpeggiated))
        series.style = playingStyleOf(readSettingFlag(*text).value_or(series.arpeggiated()));
    if (const std::optional<std::string> text = lookup(FullSettingsKey::ChordSet))
        series.chordSet = readChordSet(*text);
    // Must follow the category set from the family above, which it overrides; settings.family
    // keeps its number.
    if (!series.chordSet.empty())
        series.category = Category::Personal;
    return settings;
}

std::vector<std::pair<std::string_view, std::string>> fullSettingsTexts(const FullSettings &settings)
{
    const SeriesSettings &series = settings.series;
    const bool personal = series.category == Category::Personal;
    // For a personal set the family goes under the category key, since reading accepts only 1 to
    // FamilyCount there.
    return {
        {FullSettingsKey::Category, numberText(personal ? settings.family : categoryNumber(series.category))},
        {FullSettingsKey::PositionMode, numberText(series.positionMode())},
        {FullSettingsKey::Arpeggiated, series.arpeggiated() ? "true" : "false"},
        {FullSettingsKey::Program, numberText(settings.program)},
        {FullSettingsKey::ChordSet, chordSetText(personal ? series.chordSet : std::vector<int>{})},
    };
}

} // namespace accords

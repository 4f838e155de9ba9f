// SPDX-License-Identifier: GPL-3.0-or-later
// The answers as CSV for a spreadsheet of the user's region.
#include "history/queries/HistoryCsv.h"

#include "base/DateTimeText.h"
#include "base/DecimalText.h"
#include "theory/ChordTypeNames.h"
#include "theory/InstrumentNames.h"
#include "trainer/SeriesSettings.h"

#include <charconv>
#include <ctime>

namespace accords {

namespace {

// Builds the history's CSV text in memory, one row per answer under a fixed French header.
// historyCsv turns an answer into a list of strings through small helpers, some of which give an
// empty string for a value outside their range, then passes each string through field for quoting
// before joining them. Local times come from a function the caller may supply, systemLocalTime by
// default, so the result need not depend on the machine's time zone.
std::string number(std::int64_t value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and its error code need not be read.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A text holding a semicolon, a quote or a line end is wrapped in quotes and its own quotes are
// doubled: a"b;c becomes "a""b;c". A decimal comma passes unquoted, since the separator is a
// semicolon.
std::string field(const std::string &text)
{
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The chord-notes string's pairs of digits as numbers: "4852" -> "48 52".
std::string notes(const std::string &chordNotes)
{
    std::string text;
    // The bound i + 1 keeps both digits of a pair inside the string; a lone last digit is left
    // out.
    for (std::size_t i = 0; i + 1 < chordNotes.size(); i += 2) {
        if (!text.empty())
            text += ' ';
        text.append(chordNotes, i, 2);
    }
    return text;
}

const char *outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Right: return "juste";
    case Outcome::GivenUp: return "abandon";
    case Outcome::Open: break;
    }
    return "sans réponse";
}

// As the statistics window's filters word them; a personal set with its types.
std::string categoryText(const HistorySettings &settings)
{
    if (settings.category == PersonalCategory)
        return std::string(familyWording(Category::Personal).recordText) + " (" + settings.chordSet + ")";
    if (settings.category < 1 || settings.category > FamilyCount)
        return {};
    return std::string(familyWording(categoryOf(settings.category)).menuText);
}

std::string widthText(int positionMode)
{
    if (positionMode < 1 || positionMode > VoicingWidthCount)
        return {};
    return std::string(voicingWidthWording(voicingWidthOf(positionMode)).shortText);
}

// A question without a press counts as not right, and the check for empty must come before
// front().
bool rightAtFirstPress(const QuestionRecord &q)
{
    return !q.presses.empty() && q.presses.front().cell == q.askedType;
}

} // namespace

LocalDateTime systemLocalTime(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0; the milliseconds, lost in the division
    // above, are taken from utcMs again.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(utcMs % 1000)};
}

std::string historyCsv(const std::vector<AnswerRow> &answers, const RegionalSettings &regional,
                       const LocalTimeOf &localTime)
{
    const char separator = ';';
    std::string csv = "\xEF\xBB\xBF"
                      "date;heure;série;catégorie;positions;style;timbre;accord demandé;famille;chiffrage;notes;"
                      "clics;résultat;juste du premier coup;réflexion (s);réécoutes;à revoir\r\n";
    for (const AnswerRow &row : answers) {
        const QuestionRecord &q = row.question;
        const LocalDateTime asked = localTime(q.askedAtUtcMs);
        std::string presses;
        for (const Press &press : q.presses) {
            if (!presses.empty())
                presses += ' ';
            presses += number(press.cell);
        }
        // Family and figure are looked up for types 1 to 40, and both columns stay empty
        // otherwise. Four types share a grid row: type 7 gives (7 - 1) / 4 + 1 = 2.
        const bool named = q.askedType >= 1 && q.askedType <= 40;
        // The order must match the 17 names of the header row above, as nothing else ties a value
        // to its column.
        const std::vector<std::string> fields = {
            shortDateText(asked, regional.shortDateFormat),
            longTimeText(asked, regional),
            number(row.seriesId),
            categoryText(q.settings),
            widthText(q.settings.positionMode),
            q.settings.arpeggiated ? "Accords arpégés" : "Accords plaqués",
            instrumentText(q.settings.instrument + 1),
            number(q.askedType),
            named ? gridRowTitle((q.askedType - 1) / 4 + 1) : std::string(),
            named ? figureText(q.askedType) : std::string(),
            notes(q.chordNotes),
            presses,
            outcomeText(q.outcome),
            rightAtFirstPress(q) ? "oui" : "non",
            q.reflectionMs ? decimalText(static_cast<double>(*q.reflectionMs) / 1000.0, 3, regional.decimalSeparator)
                           : std::string(),
            number(q.replays),
            q.review ? "oui" : "non",
        };
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += separator;
            csv += field(fields[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace accords

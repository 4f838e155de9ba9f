// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include "theory/ChordTypeNames.h"

#include <charconv>
#include <ctime>

namespace accords {

namespace {

std::string number(std::int64_t value)
{
    // The longest 64-bit value, with its sign, takes 20 characters, so the conversion always fits
    // and its error code need not be read. No terminator is written: the returned end gives the
    // length.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// For 0 to 99 only, since each digit is made by adding to '0': 7 gives "07".
std::string twoDigits(int value)
{
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// Expects an instant from 1970 on, as the division and the remainder both round towards zero: 1500
// gives second 1 and 500 ms, so "1970-01-01T00:00:01.500Z".
std::string isoUtc(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int ms = static_cast<int>(utcMs % 1000);
    // tm_year counts from 1900 and tm_mon from 0. The milliseconds are padded to three digits: 7
    // gives "0" then "07".
    return number(utc.tm_year + 1900) + "-" + twoDigits(utc.tm_mon + 1) + "-" + twoDigits(utc.tm_mday) + "T"
           + twoDigits(utc.tm_hour) + ":" + twoDigits(utc.tm_min) + ":" + twoDigits(utc.tm_sec) + "."
           + std::string(1, static_cast<char>('0' + ms / 100)) + twoDigits(ms % 100) + "Z";
}

std::string field(const std::string &text)
{
    // Quotes inside are doubled, so A"B becomes "A""B".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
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
    // Comparing i + 1 with the size leaves out an unpaired last digit and, for an empty string,
    // avoids the unsigned wrap of size() - 1.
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

// A mode outside 1 to 3 leaves the column empty.
const char *widthText(int positionMode)
{
    switch (positionMode) {
    case 1: return "réduites";
    case 2: return "moyennes";
    case 3: return "larges";
    default: return "";
    }
}

} // namespace

std::string historyCsv(const std::vector<AnswerRow> &answers)
{
    // The titles follow the order of the values joined below; change both together.
    std::string csv = "date (UTC),série,catégorie,positions,style,timbre,accord demandé,nom,notes,clics,"
                      "résultat,réflexion (ms),réécoutes,à revoir\r\n";
    for (const AnswerRow &row : answers) {
        const QuestionRecord &q = row.question;
        std::string presses;
        for (const Press &press : q.presses) {
            if (!presses.empty())
                presses += ' ';
            presses += number(press.cell);
        }
        // A type outside 1 to 40 keeps its number in the row but gets an empty name, without a
        // call to chordTypeName.
        const bool named = q.askedType >= 1 && q.askedType <= 40;
        // Only the name goes through field(): the other values are numbers, fixed words without
        // commas, or digits and blanks. A missing reflection time gives an empty column, distinct
        // from 0.
        csv += isoUtc(q.askedAtUtcMs) + "," + number(row.seriesId) + "," + number(q.settings.category) + ","
               + widthText(q.settings.positionMode) + "," + (q.settings.arpeggiated ? "arpégés" : "plaqués") + ","
               + number(q.settings.instrument) + "," + number(q.askedType) + ","
               + field(named ? chordTypeName(q.askedType) : std::string()) + "," + notes(q.chordNotes) + ","
               + presses + "," + outcomeText(q.outcome) + ","
               + (q.reflectionMs ? number(*q.reflectionMs) : std::string()) + "," + number(q.replays) + ","
               + (q.review ? "1" : "0") + "\r\n";
    }
    return csv;
}

} // namespace accords

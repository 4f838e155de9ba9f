// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/DevoirText.h"

#include "base/DecimalText.h"
#include "devoirs/Json.h"

#include <array>
#include <utility>

namespace accords::devoirs {

namespace {

// The capitals of Latin-1 with their small letters (two UTF-8 bytes each, 0xC3 then these).
char smallLatin1(unsigned char second)
{
    // À .. Þ (0x80 .. 0x9E) but × (0x97) map to à .. þ (0xA0 .. 0xBE).
    if (second >= 0x80 && second <= 0x9E && second != 0x97)
        return static_cast<char>(second + 0x20);
    return static_cast<char>(second);
}

} // namespace

// A run of blanks is only remembered, then written as one space when another character follows.
// Trailing blanks therefore never reach the result, and leading ones are dropped because out is
// still empty.
std::string foldedWord(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < text.size()) {
            // The lead byte is kept and only the second changes: É is C3 89 and becomes C3 A9, é.
            // A C3 that ends the text has no second byte and is copied as it is.
            out += c;
            out += smallLatin1(static_cast<unsigned char>(text[++i]));
        } else {
            out += c;
        }
    }
    return out;
}

// Folding first means the table needs small letters only: "É" arrives here as "é" and leaves as
// "e". Letters outside the table, such as ñ, are kept.
std::string plainWord(std::string_view text)
{
    static const std::array<std::pair<std::string_view, char>, 16> accents = {{
        {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'},
        {"î", 'i'}, {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ÿ", 'y'}}};
    const std::string folded = foldedWord(text);
    std::string out;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        bool replaced = false;
        for (const auto &[accented, plain] : accents) {
            if (std::string_view(folded).substr(i, accented.size()) == accented) {
                out += plain;
                // Skips the rest of the accented sequence; the loop's own ++i accounts for its
                // last byte.
                i += accented.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += folded[i];
    }
    return out;
}

std::string quoted(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

std::string valueText(const json::Value &value)
{
    std::string text;
    if (value.isString())
        text = value.string();
    else if (value.isNumber())
        text = json::numberText(value.number());
    else {
        // json::write lays objects out over several lines and ends with a newline. Only those
        // layout newlines are dropped here, since newlines inside strings are already escaped; the
        // indentation stays, so {"a": 1} gives {  "a": 1}.
        text = json::write(value);
        std::string flat;
        for (const char c : text) {
            if (c == '\n')
                continue;
            flat += c;
        }
        text = flat;
    }
    return cleanText(text, 40);
}

std::string utf8Prefix(std::string_view text, int maximumCharacters, std::size_t maximumBytes)
{
    std::size_t end = 0;
    int characters = 0;
    while (end < text.size() && characters < maximumCharacters) {
        // Continuation bytes (10xxxxxx) are taken with their lead byte, so end only moves past
        // whole sequences. With "aéb" and a limit of 2 bytes, é would end at byte 3, so the result
        // is "a".
        std::size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0u) == 0x80u)
            ++next;
        if (next > maximumBytes)
            break;
        end = next;
        ++characters;
    }
    return std::string(text.substr(0, end));
}

std::string cleanText(std::string_view text, int maximumCharacters)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters become spaces before trimming, so tabs and newlines at either end go
        // too. Runs of spaces inside the text are kept.
        out += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    // The byte limit is the whole length, so only the character count can cut the text.
    return utf8Prefix(out, maximumCharacters, out.size());
}

bool isCalendarDate(std::string_view text)
{
    // The length and both dashes are checked first, which makes the fixed offsets below valid.
    // "2027-1-15" fails here for want of a digit.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (std::size_t i = 0; i < lengths[f]; ++i) {
            const char c = text[starts[f] + i];
            if (c < '0' || c > '9')
                return false;
            fields[f] = fields[f] * 10 + (c - '0');
        }
    }
    const int year = fields[0], month = fields[1], day = fields[2];
    if (year < 1900 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengthsOfMonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000-02-29 is accepted, 2100-02-29 is
    // refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = lengthsOfMonths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

std::string tooLargeText(std::size_t size, std::size_t maximum, std::string_view what)
{
    // A Mo is counted as 1024 × 1024 bytes, so 1572864 bytes are shown as 1.5, with a decimal
    // comma.
    const double mega = 1024.0 * 1024.0;
    return "ce fichier est trop grand pour " + std::string(what) + " ("
           + decimalText(static_cast<double>(size) / mega, 1, ',') + " Mo ; "
           + decimalText(static_cast<double>(maximum) / mega, 0, ',') + " Mo au plus)";
}

} // namespace accords::devoirs

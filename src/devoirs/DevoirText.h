// SPDX-License-Identifier: GPL-3.0-or-later
// The small texts the devoir and copy readers share: words compared as a teacher types them,
// values named in messages, texts from elsewhere cleaned, dates checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace accords::json {
class Value;
}

namespace accords::devoirs {

// Blanks trimmed and runs of them made one, capitals (Latin, with their accents) made small:
// "  Ré   MAJEUR " -> "ré majeur".
std::string foldedWord(std::string_view text);
// foldedWord without the French accents: "Enchaînements" -> "enchainements".
std::string plainWord(std::string_view text);

// «text», as the messages name a value.
std::string quoted(std::string_view text);
// A value as a message names it: a text as it is, a number as written, anything else in JSON
// (cut to 40 characters).
std::string valueText(const json::Value &value);

// A text from elsewhere kept to show: control characters made blanks, blanks trimmed, cut to
// at most maximumCharacters characters (never inside a UTF-8 sequence).
std::string cleanText(std::string_view text, int maximumCharacters);

// The first at most maximumCharacters characters of UTF-8 text, and at most maximumBytes bytes.
std::string utf8Prefix(std::string_view text, int maximumCharacters, std::size_t maximumBytes);

// "2027-01-15": a day that exists.
bool isCalendarDate(std::string_view text);

// "ce fichier est trop grand pour un devoir (10,5 Mo ; 1 Mo au plus)"
std::string tooLargeText(std::size_t size, std::size_t maximum, std::string_view what);

} // namespace accords::devoirs

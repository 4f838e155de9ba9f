// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/SafeFileName.h"

#include "devoirs/DevoirText.h"

#include <array>

namespace accords {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    // Taken as unsigned because char may be signed, and bytes from 0x80 up would then compare as
    // negative.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, F5 and above would pass U+10FFFF, and 80 to BF
    // are continuation bytes: none may lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    // Keeps the lead's payload bits; each next byte adds six. For C3 A9, 0xC3 gives 3, then 3 << 6
    // with 0x29 makes 0xE9, the letter é.
    std::uint32_t code = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms, such as E0 80 AF for "/", and surrogates.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF
        || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    // C1 controls (U+0080 .. U+009F) are controls too.
    if (code >= 0x80 && code <= 0x9F)
        return 0;
    return length;
}

bool isReservedDeviceName(std::string_view name)
{
    // Only the part before the first dot counts, so "con.txt" is reserved as "con" is.
    const std::string stem = devoirs::foldedWord(name.substr(0, name.find('.')));
    static const std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
    for (const auto word : plain) {
        if (stem == word)
            return true;
    }
    return stem.size() == 4 && (stem.substr(0, 3) == "com" || stem.substr(0, 3) == "lpt") && stem[3] >= '1'
           && stem[3] <= '9';
}

} // namespace

// One pass replaces or collapses characters, then the ends are trimmed, a device name is prefixed,
// and the result is cut and trimmed again.
std::string safeFileName(std::string_view text, int maximumCharacters)
{
    static constexpr std::string_view refused = "/\\:*?\"<>|";
    std::string name;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        const char c = text[at];
        // Only one byte is passed over, so reading resumes at the very next one and a valid
        // character after a bad byte is kept.
        if (length == 0) {
            name += '_';
            ++at;
            continue;
        }
        at += length;
        if (length > 1) {
            name.append(text.substr(at - length, length));
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || refused.find(c) != std::string_view::npos) {
            name += '_';
        } else if (c == ' ') {
            // The empty test drops leading blanks; the other keeps one blank of a run.
            if (!name.empty() && name.back() != ' ')
                name += ' ';
        } else if (c == '.') {
            if (!name.empty() && name.back() != '.')
                name += '.';
        } else {
            name += c;
        }
    }
    const auto trim = [](std::string &s) {
        const auto first = s.find_first_not_of(". ");
        if (first == std::string::npos) {
            s.clear();
            return;
        }
        s = s.substr(first, s.find_last_not_of(". ") - first + 1);
    };
    trim(name);
    // Done before the cut, so the added "_" counts within both limits.
    if (isReservedDeviceName(name))
        name = "_" + name;
    // Each character left to the caller, for an extension say, reserves one byte: a maximum of 90
    // gives 240 - (100 - 90) = 230 bytes.
    const std::size_t byteRoom = MaximumFileNameBytes - static_cast<std::size_t>(MaximumFileNameCharacters - maximumCharacters);
    name = devoirs::utf8Prefix(name, maximumCharacters, byteRoom);
    trim(name); // a cut may leave a dot or a blank at the end
    return name.empty() ? std::string("copie") : name;
}

} // namespace accords

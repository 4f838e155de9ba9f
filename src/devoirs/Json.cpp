// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace accords::json {

// Gives nothing for a value that is not a number, lies outside the bounds or has a fractional
// part: 3.0 gives 3, 3.5 gives nothing.
std::optional<long long> Value::wholeNumber(long long lowest, long long highest) const
{
    if (!isNumber())
        return std::nullopt;
    const double value = number();
    // The test is written as a negation so that NaN, for which both comparisons are false, is
    // refused before the cast.
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest)))
        return std::nullopt;
    if (std::floor(value) != value)
        return std::nullopt;
    return static_cast<long long>(value);
}

// Members are searched in order, so when a name occurs twice the first one is returned. A value
// that is not an object gives nullptr, just as an absent name does.
const Value *Value::find(std::string_view name) const
{
    if (!isObject())
        return nullptr;
    for (const auto &[key, value] : members()) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Names are not checked for duplicates: each call appends, and order is kept for writing. The
// reference returned is to the stored value, which lets a caller go on filling it.
Value &Value::add(std::string name, Value value)
{
    auto &list = members();
    list.emplace_back(std::move(name), std::move(value));
    return list.back().second;
}

Value &Value::push(Value value)
{
    auto &list = array();
    list.push_back(std::move(value));
    return list.back();
}

namespace {

// A recursive descent over one text, with m_at as the only cursor. Each parse step returns false
// as soon as something fails, and callers pass that straight up, so nothing is read after an
// error.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    ParseResult run()
    {
        // A UTF-8 byte order mark is skipped at the very start only; anywhere else its bytes are
        // not blanks and are refused outside a string.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_at = 3;
        skipBlanks();
        Value value;
        if (!parseValue(value, 0))
            return {std::nullopt, m_error};
        skipBlanks();
        // One value must fill the whole text, so "1 2" is refused even though its first value is
        // good.
        if (m_at != m_text.size()) {
            fail("texte après la fin des données");
            return {std::nullopt, m_error};
        }
        return {std::move(value), {}};
    }

private:
    // Returns false so that callers can write return fail(...). Only the first reason is kept,
    // with the line reached at that moment.
    bool fail(std::string reason)
    {
        if (m_error.reason.empty())
            m_error = {m_line, std::move(reason)};
        return false;
    }

    bool atEnd() const { return m_at >= m_text.size(); }
    // The end of the text reads as '\0', which matches no token, so callers can test peek()
    // without a separate check for the end.
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    // Lines are counted here alone. That is enough because a raw newline inside a string is
    // refused, so every accepted newline passes through this loop.
    void skipBlanks()
    {
        while (!atEnd()) {
            const char c = m_text[m_at];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool literal(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return fail("valeur illisible");
        m_at += word.size();
        return true;
    }

    // Picks the reader from the first character. On failure out may already hold a partial value,
    // which run() discards.
    bool parseValue(Value &out, int depth)
    {
        // The outermost value has depth 0 and each array or object adds one: in [[1]] the number
        // is at depth 2. The limit bounds the recursion, and with it the stack that a deeply
        // nested text can use.
        if (depth > MaximumDepth)
            return fail("données imbriquées trop profondément");
        switch (peek()) {
        case '{':
            return parseObject(out, depth);
        case '[':
            return parseArray(out, depth);
        case '"': {
            std::string text;
            if (!parseString(text))
                return false;
            out = Value(std::move(text));
            return true;
        }
        case 't':
            out = Value(true);
            return literal("true");
        case 'f':
            out = Value(false);
            return literal("false");
        case 'n':
            out = Value(nullptr);
            return literal("null");
        default:
            // Anything unrecognised ends up here, the end of the text included, and parseNumber
            // refuses it as an unreadable value.
            return parseNumber(out);
        }
    }

    bool parseObject(Value &out, int depth)
    {
        ++m_at; // {
        out = Value(Members{});
        skipBlanks();
        if (peek() == '}') {
            ++m_at;
            return true;
        }
        // After a comma the loop asks for another name, so {"a": 1,} fails on the closing brace.
        // The empty object had to be accepted before the loop for the same reason.
        for (;;) {
            skipBlanks();
            if (peek() != '"')
                return fail("nom de champ attendu");
            std::string name;
            if (!parseString(name))
                return false;
            skipBlanks();
            if (peek() != ':')
                return fail("« : » attendu après un nom de champ");
            ++m_at;
            skipBlanks();
            Value value;
            if (!parseValue(value, depth + 1))
                return false;
            // A repeated name is not refused; both members are kept in the order read.
            out.add(std::move(name), std::move(value));
            skipBlanks();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() == '}') {
                ++m_at;
                return true;
            }
            return fail("virgule ou « } » attendue");
        }
    }

    bool parseArray(Value &out, int depth)
    {
        ++m_at; // [
        out = Value(Array{});
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
            return true;
        }
        // A comma commits to another value, so [1,] fails when parseValue meets the bracket.
        for (;;) {
            skipBlanks();
            Value value;
            if (!parseValue(value, depth + 1))
                return false;
            out.push(std::move(value));
            skipBlanks();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() == ']') {
                ++m_at;
                return true;
            }
            return fail("virgule ou « ] » attendue");
        }
    }

    // The ranges choose one to four bytes, and each byte after the first carries six bits. For é,
    // 0xE9 gives C3 (0xC0 | 3) and A9 (0x80 | 0x29). Callers pass no surrogates; parseString joins
    // or refuses them first.
    static void appendUtf8(std::string &out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Reads exactly four hex digits of either case, high digit first: 00e9 gives 0xE9. The length
    // is checked beforehand, so the loop can index without testing for the end.
    bool hex4(std::uint32_t &code)
    {
        if (m_at + 4 > m_text.size())
            return fail("échappement \\u incomplet");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail("échappement \\u illisible");
        }
        return true;
    }

    // One UTF-8 sequence starting at m_at, copied to out; false when it is not well formed.
    bool copyUtf8(std::string &out)
    {
        const auto lead = static_cast<unsigned char>(m_text[m_at]);
        int length = 0;
        std::uint32_t code = 0;
        // The lead byte gives the length and the top bits of the code. C0 and C1 could only begin
        // overlong two-byte forms, and leads above F4 would exceed U+10FFFF, so both are refused
        // here with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return fail("texte qui n'est pas de l'UTF-8");
        }
        if (m_at + static_cast<std::size_t>(length) > m_text.size())
            return fail("texte qui n'est pas de l'UTF-8");
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(m_text[m_at + static_cast<std::size_t>(i)]);
            if ((next & 0xC0u) != 0x80u)
                return fail("texte qui n'est pas de l'UTF-8");
            // Each continuation byte adds six bits: for € (E2 82 AC) the code goes 0x2, 0x82,
            // 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // The lead byte alone does not exclude everything: E0 80 80 is an overlong zero, ED A0 80
        // a surrogate and F4 90 80 80 lies past U+10FFFF. The decoded code is needed to refuse
        // them.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return fail("texte qui n'est pas de l'UTF-8");
        out.append(m_text.substr(m_at, static_cast<std::size_t>(length)));
        m_at += static_cast<std::size_t>(length);
        return true;
    }

    // Called with m_at on the opening quote, and leaves it just past the closing one. Text is
    // appended to out, so callers pass an empty string. It serves both member names and string
    // values.
    bool parseString(std::string &out)
    {
        ++m_at; // "
        for (;;) {
            if (atEnd())
                return fail("texte sans guillemet de fin");
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("caractère de contrôle dans un texte");
            // Bytes from 0x80 up are checked as a whole sequence, so an accepted string holds only
            // well-formed UTF-8. copyUtf8 moves m_at itself, hence the continue before the ++m_at
            // below.
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!copyUtf8(out))
                    return false;
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return fail("texte sans guillemet de fin");
            const char escape = m_text[m_at++];
            switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (m_text.substr(m_at, 2) != "\\u")
                        return fail("demi-caractère UTF-16 isolé");
                    m_at += 2;
                    if (!hex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail("demi-caractère UTF-16 isolé");
                    // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 +
                    // 0xF400 + 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return fail("demi-caractère UTF-16 isolé");
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return fail("échappement inconnu dans un texte");
            }
        }
    }

    bool parseNumber(Value &out)
    {
        // The JSON grammar first (from_chars alone would take "1." or "01"), then the value.
        const std::size_t start = m_at;
        // The scan moves its own position; m_at changes only once the number is accepted.
        std::size_t at = m_at;
        auto digits = [&] {
            const std::size_t from = at;
            while (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9')
                ++at;
            return at - from;
        };
        if (at < m_text.size() && m_text[at] == '-')
            ++at;
        // A leading zero stands alone. For "01" the number ends after the 0, and the caller then
        // refuses the 1 that follows.
        if (at < m_text.size() && m_text[at] == '0') {
            ++at;
        } else if (digits() == 0) {
            return fail("valeur illisible");
        }
        if (at < m_text.size() && m_text[at] == '.') {
            ++at;
            if (digits() == 0)
                return fail("nombre illisible");
        }
        if (at < m_text.size() && (m_text[at] == 'e' || m_text[at] == 'E')) {
            ++at;
            if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
                ++at;
            if (digits() == 0)
                return fail("nombre illisible");
        }
        double value = 0;
        const char *first = m_text.data() + start;
        const char *last = m_text.data() + at;
        // from_chars does not depend on the locale, so the decimal point stays a point under
        // French settings. A magnitude too large for a double, such as 1e999, is refused rather
        // than becoming infinity.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value))
            return fail("nombre hors limites");
        m_at = at;
        out = Value(value == 0 ? 0.0 : value); // -0 reads as 0
        return true;
    }

    // A view, not a copy: the text must stay alive while the parser runs. parse() uses the parser
    // within a single expression.
    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    ParseError m_error;
};

void writeString(std::string &out, const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// indent is the level of the line the value starts on. Children are written one level deeper and
// the closing bracket returns to this level, at two spaces a level.
void writeValue(std::string &out, const Value &value, int indent)
{
    const auto newline = [&](int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(2 * level), ' ');
    };
    switch (value.type()) {
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Boolean:
        out += value.boolean() ? "true" : "false";
        return;
    case Value::Type::Number:
        out += numberText(value.number());
        return;
    case Value::Type::String:
        writeString(out, value.string());
        return;
    case Value::Type::List: {
        const auto &items = value.array();
        if (items.empty()) {
            out += "[]";
            return;
        }
        // Arrays of plain values stay on one line.
        bool plain = true;
        // One nested array or object is enough to put every item on its own line: [1, 2] stays
        // whole, while [[1], 2] is spread out. Strings count as plain whatever their length.
        for (const auto &item : items)
            plain = plain && !item.isArray() && !item.isObject();
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += plain ? ", " : ",";
            if (!plain)
                newline(indent + 1);
            writeValue(out, items[i], indent + 1);
        }
        if (!plain)
            newline(indent);
        out += ']';
        return;
    }
    case Value::Type::Object: {
        const auto &members = value.members();
        if (members.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        // Members are written in stored order, so the same value gives the same text each time.
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(indent + 1);
            writeString(out, members[i].first);
            out += ": ";
            writeValue(out, members[i].second, indent + 1);
        }
        newline(indent);
        out += '}';
        return;
    }
    }
}

} // namespace

ParseResult parse(std::string_view text)
{
    return Parser(text).run();
}

std::string numberText(double number)
{
    // JSON has no form for infinity or NaN. The null written instead reads back as a null value,
    // not as a number.
    if (!std::isfinite(number))
        return "null";
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double:
    // 0.1 stays "0.1" and 3.0 becomes "3". Such text is far shorter than the buffer, so the
    // result's error code is not consulted.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// The final newline belongs to the result; parse() accepts it as trailing blank, and callers
// wanting a single line must remove it.
std::string write(const Value &value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

} // namespace accords::json

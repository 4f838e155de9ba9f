// SPDX-License-Identifier: GPL-3.0-or-later
// A small JSON value, its reader (RFC 8259, UTF-8, with limits for files from elsewhere) and
// its one canonical writer; numbers become text and back with to_chars / from_chars.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace accords::json {

class Value;
// Members in the order the text gives them (a name given twice is kept twice: the reader of
// the object decides).
using Members = std::vector<std::pair<std::string, Value>>;
using Array = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Boolean, Number, String, List, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool flag) : m_data(flag) {}
    Value(int number) : m_data(static_cast<double>(number)) {}
    Value(long long number) : m_data(static_cast<double>(number)) {}
    Value(double number) : m_data(number) {}
    Value(const char *text) : m_data(std::string(text)) {}
    Value(std::string text) : m_data(std::move(text)) {}
    Value(std::string_view text) : m_data(std::string(text)) {}
    Value(Array items) : m_data(std::move(items)) {}
    Value(Members members) : m_data(std::move(members)) {}

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::List; }
    bool isObject() const { return type() == Type::Object; }

    // Each is only for a value of its type.
    bool boolean() const { return std::get<bool>(m_data); }
    double number() const { return std::get<double>(m_data); }
    const std::string &string() const { return std::get<std::string>(m_data); }
    const Array &array() const { return std::get<Array>(m_data); }
    Array &array() { return std::get<Array>(m_data); }
    const Members &members() const { return std::get<Members>(m_data); }
    Members &members() { return std::get<Members>(m_data); }

    // The whole number a Number holds, when it holds one within [lowest, highest].
    std::optional<long long> wholeNumber(long long lowest, long long highest) const;
    // An object's first member of that name; nullptr when none (or not an object).
    const Value *find(std::string_view name) const;

    // Appends a member (an object) or an item (an array).
    Value &add(std::string name, Value value);
    Value &push(Value value);

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::nullptr_t, bool, double, std::string, Array, Members> m_data;
};

struct ParseError {
    int line = 0;          // 1-based
    std::string reason;    // in French: "virgule attendue"
};

struct ParseResult {
    std::optional<Value> value;
    ParseError error;      // when there is no value
};

// Nesting deeper than this is refused (a file from elsewhere never overflows the stack).
inline constexpr int MaximumDepth = 64;

// The value of a whole text: one JSON value, blanks around it, nothing else. A byte-order mark
// at the start is skipped; text that is not UTF-8, control characters inside strings, numbers
// beyond a double and lone surrogates are refused.
ParseResult parse(std::string_view text);

// The canonical text: members and items in their order, two blanks of indent, numbers in
// their shortest exact form (whole numbers without a point), strings escaped only where JSON
// needs it (the quote, the backslash, control characters), UTF-8 kept as it is. Reading it
// back gives an equal value, and writing that gives the same text.
std::string write(const Value &value);

// A number as write() puts it.
std::string numberText(double number);

} // namespace accords::json

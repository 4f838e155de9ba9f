// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LineSplit.h"

namespace accords {

// Splits bytes into lines, writes lines back with CR LF, and checks whether bytes already have
// that form. Splitting and rewriting share forEachLine, so they agree on where a line ends.
// CrLfCheck takes its input in pieces and remembers the last byte between calls.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string joinLinesCrLf(const std::vector<std::string> &lines)
{
    // Counts two extra bytes a line, so the text is allocated once.
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string withCrLfLineEnds(std::string_view bytes)
{
    std::string text;
    // Only a guess at the growth; the string still grows when lines are short.
    text.reserve(bytes.size() + bytes.size() / 16 + 2);
    forEachLine(bytes, [&text](std::string_view line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

bool endsEveryLineWithCrLf(std::string_view bytes)
{
    CrLfCheck check;
    check.feed(bytes);
    return check.allLinesEndWithCrLf();
}

void CrLfCheck::feed(std::string_view piece)
{
    // One failure is final, and later pieces are ignored.
    if (!m_crLfOnly || piece.empty())
        return;
    const bool afterCr = !m_empty && m_last == '\r';
    if (afterCr && piece.front() != '\n') {
        m_crLfOnly = false;
        return;
    }
    // A CR that ends the piece is left for the next call to judge through m_last.
    for (std::size_t cr = piece.find('\r'); cr != std::string_view::npos; cr = piece.find('\r', cr + 1)) {
        if (cr + 1 < piece.size() && piece[cr + 1] != '\n') {
            m_crLfOnly = false;
            return;
        }
    }
    for (std::size_t lf = piece.find('\n'); lf != std::string_view::npos; lf = piece.find('\n', lf + 1)) {
        // A leading LF depends on the previous piece: "a\r" followed by "\nb" passes.
        if (lf == 0 ? !afterCr : piece[lf - 1] != '\r') {
            m_crLfOnly = false;
            return;
        }
    }
    m_empty = false;
    m_last = piece.back();
}

} // namespace accords

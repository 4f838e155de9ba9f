// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/LineSplit.h"

namespace accords {

// Converts text between lines and CR LF form, and tells whether a text is already in that form.
// CrLfRewriter does the rewriting piece by piece, carrying its state from one feed to the next
// until finish ends the last line; withCrLfLineEnds is one such run over a whole text. CrLfCheck
// carries the last byte in the same way, so a CR LF cut between two pieces counts as one line end.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string joinLinesCrLf(const std::vector<std::string> &lines)
{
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
    text.reserve(bytes.size() + bytes.size() / 16 + 2);
    CrLfRewriter rewriter;
    rewriter.feed(bytes, text);
    rewriter.finish(text);
    return text;
}

void CrLfRewriter::feed(std::string_view piece, std::string &out)
{
    // An empty piece must leave m_afterCr as it is, or a CR and its LF fed on either side of it
    // would make two line ends.
    if (piece.empty())
        return;
    std::size_t start = 0;
    // The CR that ended the last piece already wrote CR LF: "a\r" then "\nb" gives "a\r\nb", not
    // an empty line between.
    if (m_afterCr && piece.front() == '\n')
        start = 1;
    m_afterCr = false;
    // Two cursors, as in forEachLine: each byte is looked at once.
    std::size_t nextCr = piece.find('\r', start);
    std::size_t nextLf = piece.find('\n', start);
    while (start < piece.size()) {
        // A cursor at npos is never below start, so a character that no longer occurs is not
        // searched for again.
        if (nextCr < start)
            nextCr = piece.find('\r', start);
        if (nextLf < start)
            nextLf = piece.find('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            out.append(piece.substr(start));
            m_lineOpen = true;
            return;
        }
        out.append(piece.substr(start, end - start));
        out += "\r\n";
        m_lineOpen = false;
        start = end + 1;
        if (piece[end] == '\r') {
            if (start == piece.size())
                m_afterCr = true;
            else if (piece[start] == '\n')
                ++start;
        }
    }
}

void CrLfRewriter::finish(std::string &out)
{
    if (m_lineOpen)
        out += "\r\n";
    m_lineOpen = false;
    m_afterCr = false;
}

bool endsEveryLineWithCrLf(std::string_view bytes)
{
    CrLfCheck check;
    check.feed(bytes);
    return check.allLinesEndWithCrLf();
}

void CrLfCheck::feed(std::string_view piece)
{
    if (!m_crLfOnly || piece.empty())
        return;
    const bool afterCr = !m_empty && m_last == '\r';
    if (afterCr && piece.front() != '\n') {
        m_crLfOnly = false;
        return;
    }
    for (std::size_t cr = piece.find('\r'); cr != std::string_view::npos; cr = piece.find('\r', cr + 1)) {
        // A CR as the last byte is left undecided: the next piece's first byte settles it, or
        // allLinesEndWithCrLf refuses it.
        if (cr + 1 < piece.size() && piece[cr + 1] != '\n') {
            m_crLfOnly = false;
            return;
        }
    }
    for (std::size_t lf = piece.find('\n'); lf != std::string_view::npos; lf = piece.find('\n', lf + 1)) {
        if (lf == 0 ? !afterCr : piece[lf - 1] != '\r') {
            m_crLfOnly = false;
            return;
        }
    }
    m_empty = false;
    m_last = piece.back();
}

} // namespace accords

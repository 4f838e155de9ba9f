// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace accords {

// Calls `visit` with each line of a text file's bytes, in order. A line ends at CR LF, at
// a lone CR or at a lone LF (so CR CR LF ends one line and makes one empty line); the
// bytes after the last line end are one more line when there are any. Lines keep their
// bytes untouched, NUL included.
template<typename Visit>
void forEachLine(std::string_view bytes, Visit &&visit)
{
    // Two cursors, one on the next CR and one on the next LF: each byte is looked at once
    // (find_first_of with two characters is far slower on long files).
    std::size_t nextCr = bytes.find('\r');
    std::size_t nextLf = bytes.find('\n');
    std::size_t start = 0;
    while (start < bytes.size()) {
        if (nextCr < start)
            nextCr = bytes.find('\r', start);
        if (nextLf < start)
            nextLf = bytes.find('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            visit(bytes.substr(start));
            return;
        }
        visit(bytes.substr(start, end - start));
        start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    }
}

std::vector<std::string> splitLines(std::string_view bytes);

// The lines again, each followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string> &lines);

// joinLinesCrLf(splitLines(bytes)) in one pass.
std::string withCrLfLineEnds(std::string_view bytes);

// withCrLfLineEnds for a text read in pieces, holding none of it: feed() appends each
// piece's bytes with their line ends made CR LF to `out`, finish() ends a last line that
// has no line end. A CR that ends one piece and the LF that starts the next are one end.
class CrLfRewriter {
public:
    void feed(std::string_view piece, std::string &out);
    void finish(std::string &out);

private:
    bool m_afterCr = false;  // the last byte fed was a CR: an LF right after it belongs to it
    bool m_lineOpen = false; // bytes of a line fed since the last line end
};

// Whether withCrLfLineEnds(bytes) would give the bytes back unchanged: every CR is followed
// by LF, every LF follows a CR, and the text is empty or ends with CR LF.
bool endsEveryLineWithCrLf(std::string_view bytes);

// The same question for a text read in pieces, without holding it whole.
class CrLfCheck {
public:
    void feed(std::string_view piece);
    bool allLinesEndWithCrLf() const { return m_crLfOnly && (m_empty || m_last == '\n'); }

private:
    bool m_crLfOnly = true;
    bool m_empty = true;
    char m_last = 0;
};

} // namespace accords

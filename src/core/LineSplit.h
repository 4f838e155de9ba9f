#pragma once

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
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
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

} // namespace accords

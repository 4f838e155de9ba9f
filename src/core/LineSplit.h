#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace accords {

// Cuts a text file's bytes into lines. A line ends at CR LF, at a lone CR or at a lone
// LF (so CR CR LF ends one line and makes one empty line); the bytes after the last line
// end are one more line when there are any. Lines keep their bytes untouched, NUL included.
std::vector<std::string> splitLines(std::string_view bytes);

// The lines again, each followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string> &lines);

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace accords {

// The Windows-1252 bytes of a UTF-8 text. A character that Windows-1252 lacks, and a
// byte that is not part of valid UTF-8, becomes '?'.
std::string toWindows1252(const std::string &utf8);

} // namespace accords

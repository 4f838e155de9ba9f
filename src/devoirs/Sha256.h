// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 (FIPS 180-4): the digest of a devoir file and the checksum of a copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace accords {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

} // namespace accords

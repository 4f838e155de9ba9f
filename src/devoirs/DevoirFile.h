// SPDX-License-Identifier: GPL-3.0-or-later
// Files from elsewhere read whole, with a clear word for each way they cannot be: missing, a
// folder, too large, unreadable; and a devoir read from its file with the digest of its bytes.
#pragma once

#include "devoirs/Devoir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace accords {

struct FileBytes {
    std::optional<std::string> bytes;
    std::string error; // "le fichier «x» n'existe pas", when there are no bytes
};

// The whole file when it is a regular file of at most maximumBytes (what: "un devoir", for the
// message). The size is checked before anything is read.
FileBytes readFileBytes(const std::filesystem::path &path, std::size_t maximumBytes, std::string_view what);

struct DevoirFileReading : DevoirReading {
    std::string digest; // SHA-256 of the file's bytes, when it was read
};

DevoirFileReading readDevoirFile(const std::filesystem::path &path);

// Writes text to path through a temporary file in the same folder, flushed and renamed over
// the old one: a failed write never leaves half a file. An empty error when it was written.
std::string writeFileAtomically(const std::filesystem::path &path, std::string_view text);

} // namespace accords

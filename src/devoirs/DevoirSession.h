// SPDX-License-Identifier: GPL-3.0-or-later
// A student doing a devoir: her copy, taken up where it stands or begun, and written in the
// devoirs' folder beside the results file whenever a part records something done.
#pragma once

#include "base/Clock.h"
#include "devoirs/Copie.h"
#include "devoirs/Devoir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace accords {

// ~/Vellarinde/Devoirs, beside the results file.
std::filesystem::path devoirsFolder(const std::filesystem::path &home);

// "2027-01-10T14:03:00"
std::string copieTimeText(const LocalDateTime &time);

class DevoirSession {
public:
    DevoirSession(Devoir devoir, std::string digest, std::filesystem::path folder, const Clock &clock);

    // The student's copy: the one in the folder under her file name when it answers this
    // devoir file for her and reads intact (taken up at its first part not finished), else a
    // new one; a copy found that cannot be taken up is kept under another name, and said.
    // Returns what to tell the student (empty when nothing).
    std::string open(std::string_view student);

    const Devoir &devoir() const { return m_devoir; }
    const std::string &digest() const { return m_digest; }
    Copie &copie() { return m_copie; }
    const Copie &copie() const { return m_copie; }
    std::filesystem::path path() const;

    // Stamps the copy with the time and writes it (the folder made when needed); the error's
    // French text, empty when written.
    std::string save();

private:
    Devoir m_devoir;
    std::string m_digest;
    std::filesystem::path m_folder;
    const Clock &m_clock;
    Copie m_copie;
};

} // namespace accords

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ResultsLogFiles.h"

#include <filesystem>
#include <optional>
#include <string>

namespace accords {

// The results file: one line per finished series, Windows-1252 text, every line ended by
// CR LF, the header "Résultat des tests" first when this program created the file.
//
// Each append gives back every earlier line, ended by CR LF, and adds the record last,
// without ever putting the earlier lines at risk. When the file's lines all end with CR LF
// already, the record is appended and flushed, and a failure cuts the file back to its old
// length. Otherwise the file is copied a piece at a time, its line ends made CR LF, to a
// temporary file in the same folder with the old file's owner, group and permissions,
// flushed to disk and renamed over the old file. A log reached through symbolic links is
// rewritten where the links lead, and the links stay. Temporary files that a killed
// instance left beside the file go at the next append. An exclusive advisory lock (flock)
// on the results file stands for exclusive use; the append waits up to 3 s for another
// program holding it, then fails.
class ResultsLog {
public:
    explicit ResultsLog(std::filesystem::path file);
    // `files` makes the file-system calls; it must outlive this log.
    ResultsLog(std::filesystem::path file, ResultsLogFiles &files);

    // Appends one record line (UTF-8; written as Windows-1252). Creates the folder (one
    // level) and the file when missing. On failure the file is as it was, no temporary
    // file is left, and the result is the failure's text (UTF-8, without a final period):
    // "Ne peut créer le fichier <path>", "Ne peut ouvrir le fichier <path>" or
    // "Erreur d'écriture dans le flux".
    std::optional<std::string> append(const std::string &recordLineUtf8);

    const std::filesystem::path &file() const { return m_file; }

    // $HOME/Vellarinde/Résultats.txt; C:\Vellarinde\Résultats.txt on Windows.
    static std::filesystem::path defaultFile();

    // The header line, UTF-8.
    static const char *const Header;

private:
    std::filesystem::path m_file;
    ResultsLogFiles *m_files;
};

} // namespace accords

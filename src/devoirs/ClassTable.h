// SPDX-License-Identifier: GPL-3.0-or-later
// The class read from a folder of copies of one devoir: students by parts, the class's means,
// and the copies set apart (another devoir, an older copy of a student, modified, damaged,
// unreadable) each with its reason; and the table as CSV for a French spreadsheet.
#pragma once

#include "devoirs/Copie.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace accords {

struct ClassRow {
    std::string student;
    std::string fileName;
    Copie copie;
    std::vector<PartSummary> parts; // one per part of the devoir
    std::optional<double> mark;     // the mean of the parts' marks, to a hundredth
};

struct SetAsideCopy {
    std::string fileName;
    std::string reason;
};

struct ClassTable {
    std::string error; // the folder cannot be read at all; the rest is empty
    std::string devoirTitle;
    std::string devoirDigest;
    std::vector<PartKind> partKinds;
    std::vector<ClassRow> rows;                 // by student, alphabetically (capitals aside)
    std::vector<std::optional<double>> partMeans; // per part, over the rows that have a mark
    std::optional<double> classMean;            // over the rows' marks
    std::vector<SetAsideCopy> setAside;         // by file name
    int otherFiles = 0;                         // files that are no copy by their name, not read
};

// Reads every file ending in CopieExtension directly in folder (not below). The devoir is the
// one of digest when it is given, else the one most copies answer (the latest copy's among
// equals). A student's copies are told apart by the name folded (capitals, blanks): the one
// written last is kept.
ClassTable readClass(const std::filesystem::path &folder, const std::optional<std::string> &digest = std::nullopt);

// The class's confusions over its Accords parts, as the statistics' heat map draws them: each
// chord type asked with its questions, and each chord type asked with a cell first pressed
// wrongly in its place, with how many times; in increasing order.
struct ClassConfusion {
    int asked = 0;
    int pressed = 0;
    int count = 0;
    friend bool operator==(const ClassConfusion &, const ClassConfusion &) = default;
};
struct ClassConfusions {
    std::vector<std::pair<int, int>> questions;
    std::vector<ClassConfusion> confusions;
};
ClassConfusions classConfusions(const ClassTable &table);

// The class as CSV: a byte-order mark, a header row, one student a row (for each part its
// mark, right at the first press over the questions, its mean time), the class's means last;
// semicolons, quotes where needed, CR LF; numbers with decimalSeparator.
std::string classCsv(const ClassTable &table, char decimalSeparator);

} // namespace accords

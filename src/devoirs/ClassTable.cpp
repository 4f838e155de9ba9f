// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/ClassTable.h"

#include "base/DecimalText.h"
#include "devoirs/DevoirFile.h"
#include "devoirs/DevoirText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>

namespace accords {

namespace {

// Turns a folder of students' copies into a table of marks, then into first-press confusions and a
// CSV text. readClass lists the folder, reads the copies, settles which devoir the class did,
// keeps one copy a student and computes the means. A folder it cannot read gives only an error,
// while a copy it rejects goes to setAside with a reason and the others go on. classConfusions and
// classCsv work from the finished table alone.
double hundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// None for an empty list, so a missing mark is never averaged as 0; 10, 10 and 11 give 10.33.
std::optional<double> meanOf(const std::vector<double> &values)
{
    if (values.empty())
        return std::nullopt;
    double sum = 0;
    for (const double v : values)
        sum += v;
    return hundredths(sum / static_cast<double>(values.size()));
}

// The sizes are compared first: with a shorter text the subtraction would wrap round and substr
// would throw.
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct ReadCopy {
    std::string fileName;
    Copie copie;
};

std::string shown(const std::string &fileName)
{
    return devoirs::cleanText(fileName, 120);
}

} // namespace

ClassTable readClass(const std::filesystem::path &folder, const std::optional<std::string> &digest)
{
    ClassTable table;
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (error || !std::filesystem::exists(status)) {
        table.error = "le dossier " + devoirs::quoted(shown(folder.string())) + " n'existe pas";
        return table;
    }
    if (!std::filesystem::is_directory(status)) {
        table.error = devoirs::quoted(shown(folder.string())) + " n'est pas un dossier";
        return table;
    }
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        table.error = "le dossier " + devoirs::quoted(shown(folder.string())) + " ne peut pas être lu";
        return table;
    }
    std::vector<std::filesystem::path> paths;
    // A failed increment sets `error` and makes the iterator the end one, so the loop stops and
    // the test after it tells a broken listing from a complete one.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (endsWith(devoirs::foldedWord(name), CopieExtension))
            paths.push_back(entries->path());
        else
            ++table.otherFiles;
    }
    if (error) {
        table.error = "le dossier " + devoirs::quoted(shown(folder.string())) + " n'a pas pu être lu jusqu'au bout";
        return table;
    }
    // Directories are listed in no fixed order; sorting makes the copy that sets the title and
    // part kinds predictable.
    std::sort(paths.begin(), paths.end());

    std::vector<ReadCopy> copies;
    for (const auto &path : paths) {
        const std::string name = path.filename().string();
        FileBytes file = readFileBytes(path, MaximumCopieBytes, "une copie");
        if (!file.bytes) {
            table.setAside.push_back({shown(name), "illisible : " + file.error});
            continue;
        }
        CopieReading reading = readCopie(*file.bytes);
        if (reading.status != CopieStatus::Intact) {
            table.setAside.push_back({shown(name), reading.reason});
            continue;
        }
        copies.push_back({name, std::move(*reading.copie)});
    }

    // The devoir of the class.
    if (digest) {
        table.devoirDigest = *digest;
    } else {
        // The devoir with the most copies wins, then the one with the latest writing: 5 copies
        // beat 3 whatever their dates. A student's duplicates are all counted here. On a full tie
        // the strict comparisons keep the smallest digest, as the map runs upwards.
        std::map<std::string, std::pair<int, std::string>> counts; // digest -> copies, latest written
        for (const ReadCopy &c : copies) {
            auto &[count, latest] = counts[c.copie.devoirDigest];
            ++count;
            latest = std::max(latest, c.copie.written);
        }
        int best = 0;
        std::string bestLatest;
        for (const auto &[key, value] : counts) {
            if (value.first > best || (value.first == best && value.second > bestLatest)) {
                best = value.first;
                bestLatest = value.second;
                table.devoirDigest = key;
            }
        }
    }

    // One copy a student: the latest written.
    std::map<std::string, ReadCopy> kept;
    std::vector<ReadCopy> older;
    for (ReadCopy &c : copies) {
        if (c.copie.devoirDigest != table.devoirDigest) {
            table.setAside.push_back({shown(c.fileName), "copie d'un autre devoir (" + devoirs::quoted(c.copie.devoirTitle) + ")"});
            continue;
        }
        // While no kinds are known, the copy at hand gives the title and kinds. Later copies must
        // match them in number and order, which lets partMarks be indexed by part further down.
        if (table.partKinds.empty()) {
            table.devoirTitle = c.copie.devoirTitle;
            for (const CopyPart &part : c.copie.parts)
                table.partKinds.push_back(part.kind);
        }
        std::vector<PartKind> kinds;
        for (const CopyPart &part : c.copie.parts)
            kinds.push_back(part.kind);
        if (kinds != table.partKinds) {
            table.setAside.push_back({shown(c.fileName), "abîmée (ses parties ne sont pas celles du devoir)"});
            continue;
        }
        const std::string key = devoirs::plainWord(c.copie.student);
        auto found = kept.find(key);
        if (found == kept.end()) {
            kept.emplace(key, std::move(c));
            continue;
        }
        // The written values are compared as text; when they are equal, the greater file name
        // wins.
        const bool newer = std::pair(c.copie.written, c.fileName) > std::pair(found->second.copie.written, found->second.fileName);
        // After the swap `c` holds the beaten copy, so the push below takes the right one in both
        // cases.
        if (newer)
            std::swap(found->second, c);
        older.push_back(std::move(c));
    }
    // Done after the loop because the kept copy can change more than once: with three copies, each
    // reason must name the final winner, not one kept in between.
    for (const ReadCopy &c : older) {
        const ReadCopy &latest = kept.at(devoirs::plainWord(c.copie.student));
        table.setAside.push_back({shown(c.fileName), "autre copie de " + devoirs::quoted(c.copie.student)
                                                         + ", plus ancienne : celle du fichier "
                                                         + devoirs::quoted(shown(latest.fileName)) + " est retenue"});
    }

    std::vector<std::vector<double>> partMarks(table.partKinds.size());
    std::vector<double> marks;
    for (auto &[key, c] : kept) {
        ClassRow row;
        row.student = c.copie.student;
        row.fileName = shown(c.fileName);
        std::vector<double> own;
        for (std::size_t i = 0; i < c.copie.parts.size(); ++i) {
            PartSummary summary = summarize(c.copie.parts[i]);
            if (summary.mark) {
                own.push_back(*summary.mark);
                partMarks[i].push_back(*summary.mark);
            }
            row.parts.push_back(summary);
        }
        row.mark = meanOf(own);
        if (row.mark)
            marks.push_back(*row.mark);
        // Moved only after the summaries are made; the row keeps the copy because classConfusions
        // reads its questions.
        row.copie = std::move(c.copie);
        table.rows.push_back(std::move(row));
    }
    for (const auto &values : partMarks)
        table.partMeans.push_back(meanOf(values));
    // The mean of the students' means, not of all part marks: 12 and 15 in one copy and 10 in
    // another give 13.5 and 10, hence 11.75.
    table.classMean = meanOf(marks);
    std::sort(table.setAside.begin(), table.setAside.end(),
              [](const SetAsideCopy &a, const SetAsideCopy &b) { return a.fileName < b.fileName; });
    return table;
}

ClassConfusions classConfusions(const ClassTable &table)
{
    std::map<int, int> questions;
    std::map<std::pair<int, int>, int> counts;
    for (const ClassRow &row : table.rows) {
        for (const CopyPart &part : row.copie.parts) {
            if (part.kind != PartKind::Chords)
                continue;
            for (const ChordQuestionRecord &q : part.questions) {
                // A question neither pressed nor given up counts nowhere; one given up without a
                // press counts as asked but makes no confusion.
                if (q.presses.empty() && !q.givenUp)
                    continue;
                ++questions[q.asked];
                // Only the first press matters: asked 3, pressed 5 then 3 adds one to the pair (3,
                // 5).
                if (!q.presses.empty() && q.presses.front().cell != q.asked)
                    ++counts[{q.asked, q.presses.front().cell}];
            }
        }
    }
    ClassConfusions result;
    result.questions.assign(questions.begin(), questions.end());
    for (const auto &[pair, count] : counts)
        result.confusions.push_back({pair.first, pair.second, count});
    return result;
}

namespace {

// Quotes a field only when it holds a semicolon, a quote or a line break, and doubles the quotes
// inside it.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quotedText = "\"";
    for (const char c : text)
        quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quotedText + "\"";
}

std::string markText(const std::optional<double> &mark, char separator)
{
    return mark ? decimalText(*mark, 2, separator) : std::string();
}

} // namespace

// Semicolons separate the fields, so a decimal comma needs no quoting. A row has a name, three
// cells a part and a mean: 8 cells for two parts.
std::string classCsv(const ClassTable &table, char decimalSeparator)
{
    std::string csv = "\xEF\xBB\xBF";
    const auto row = [&csv](const std::vector<std::string> &fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                csv += ';';
            csv += csvField(fields[i]);
        }
        csv += "\r\n";
    };
    std::vector<std::string> header = {"Élève"};
    for (std::size_t i = 0; i < table.partKinds.size(); ++i) {
        const std::string name = "Partie " + std::to_string(i + 1) + " (" + std::string(partKindTitle(table.partKinds[i])) + ")";
        header.push_back(name + " : note / 20");
        header.push_back(name + " : justes du premier coup");
        header.push_back(name + " : temps moyen (s)");
    }
    header.push_back("Moyenne / 20");
    row(header);
    for (const ClassRow &r : table.rows) {
        std::vector<std::string> fields = {r.student};
        for (const PartSummary &s : r.parts) {
            fields.push_back(markText(s.mark, decimalSeparator));
            fields.push_back(std::to_string(s.rightFirst) + " / " + std::to_string(s.questions));
            fields.push_back(s.questions > 0 ? decimalText(s.meanSeconds, 2, decimalSeparator) : std::string());
        }
        fields.push_back(markText(r.mark, decimalSeparator));
        row(fields);
    }
    std::vector<std::string> means = {"Moyenne de la classe"};
    // The two empty cells stand under the first-try and time columns, keeping the next mean under
    // its own heading.
    for (const auto &mean : table.partMeans) {
        means.push_back(markText(mean, decimalSeparator));
        means.emplace_back();
        means.emplace_back();
    }
    means.push_back(markText(table.classMean, decimalSeparator));
    row(means);
    return csv;
}

} // namespace accords

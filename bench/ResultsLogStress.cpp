// SPDX-License-Identifier: GPL-3.0-or-later
// The results log under stress, each figure from a fresh process:
//
//   accords_bench_results_log rewrite MEGABYTES
//       one record appended to a log of MEGABYTES MB whose lines end with LF alone (so the
//       whole file is rewritten); prints "ms <time> peak <MB> growth <MB>", the peak resident
//       memory of the process and how much the append raised it
//   accords_bench_results_log race TRAINERS LINES ROUNDS
//       TRAINERS processes append at the same moment to a log of LINES lines, ROUNDS times;
//       prints "failures <n> of <appends> whole <rounds with every record in whole lines>"
#include "results/ResultsLog.h"
#include "results/Windows1252.h"

#include <charconv>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace accords;

namespace {

const std::string RecordLine =
    "14/03/2024 15:09:03 Reconnaissance auditive d'accords , Accords parfaits, Positions réduites, "
    "Accords arpégés, Questions: 12, Justes: 9, Fausses: 4, Abandons: 3, Rapidité: 6,33 sec., Note: 11,25";

std::filesystem::path makeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "accords-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// Peak resident memory of this process so far, in MB.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
        {
            // "VmHWM:    1234 kB"
            std::size_t at = 6;
            while (at < line.size() && line[at] == ' ')
                ++at;
            long kilobytes = 0;
            std::from_chars(line.data() + at, line.data() + line.size(), kilobytes);
            return static_cast<double>(kilobytes) / 1024.0;
        }
    }
    return 0;
}

// A log of about `bytes` bytes, its lines ended by `lineEnd`, written 64 KiB at a time.
std::filesystem::path makeLog(std::size_t bytes, const std::string &lineEnd, long lines = -1)
{
    const std::filesystem::path file = makeFolder() / "Résultats.txt";
    const std::string line = toWindows1252(RecordLine) + lineEnd;
    std::ofstream out(file, std::ios::binary);
    out << toWindows1252(ResultsLog::Header) << lineEnd;
    std::string block;
    std::size_t written = 0;
    long count = 1;
    while (lines >= 0 ? count < lines : written < bytes) {
        block += line;
        written += line.size();
        ++count;
        if (block.size() >= (1u << 16)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    out.close();
    ::sync();
    return file;
}

int rewrite(long megabytes)
{
    const std::filesystem::path file = makeLog(static_cast<std::size_t>(megabytes) << 20, "\n");
    const double before = peakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    const auto failure = ResultsLog(file).append(RecordLine);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double after = peakMegabytes();
    std::filesystem::remove_all(file.parent_path());
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    std::printf("ms %.1f peak %.1f growth %.1f\n", ms, after, after - before);
    return 0;
}

int race(int trainers, long lines, int rounds)
{
    int failures = 0;
    int wholeRounds = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::filesystem::path file = makeLog(0, "\r\n", lines);
        int gate[2];
        if (::pipe(gate) != 0)
            return 1;
        std::vector<pid_t> children;
        int roundFailures = 0;
        for (int t = 0; t < trainers; ++t) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                char c;
                while (::read(gate[0], &c, 1) > 0) {
                }
                ::_exit(ResultsLog(file).append(RecordLine) ? 1 : 0);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]); // every trainer starts now
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++roundFailures;
        }
        failures += roundFailures;
        // Every record that landed is one whole line after the old ones.
        std::ifstream in(file, std::ios::binary);
        const std::string record = toWindows1252(RecordLine);
        std::string line;
        long count = 0;
        bool whole = true;
        while (std::getline(in, line)) {
            ++count;
            if (count > 1 && line != record + '\r')
                whole = false;
        }
        if (whole && count == lines + trainers - roundFailures)
            ++wholeRounds;
        std::filesystem::remove_all(file.parent_path());
    }
    std::printf("failures %d of %d whole %d of %d\n", failures, trainers * rounds, wholeRounds, rounds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "rewrite") == 0)
        return rewrite(std::atol(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "race") == 0)
        return race(std::atoi(argv[2]), std::atol(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: %s rewrite MEGABYTES | race TRAINERS LINES ROUNDS\n", argv[0]);
    return 2;
}

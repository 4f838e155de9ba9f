// SPDX-License-Identifier: GPL-3.0-or-later
// Google Benchmark cases: one append to the results log (with its flush to
// disk) at several sizes, and the drawing of the pictures the window needs at
// start-up.
//
//   accords_bench_micro [benchmark options]   the benchmarks
//   accords_bench_micro --cold                the first drawing of each picture
//   in a fresh
//                                             process (fonts and caches still
//                                             cold), in ms
//   accords_bench_micro --cold-window         the fonts' first use and the
//   window's
//                                             construction in a fresh process,
//                                             in ms
//   accords_bench_micro --cold-append LINES   the first append in a fresh
//   process to a
//                                             file of LINES lines, in ms
#include "base/Clock.h"
#include "base/DecimalText.h"
#include "base/RandomSource.h"
#include "base/RegionalSettings.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "results/Windows1252.h"
#include "ui/platform/Fonts.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/pictures/ButtonGlyphs.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QApplication>
#include <QFontMetrics>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace accords;

namespace {

const std::string RecordLine =
    "14/03/2024 15:09:03 Reconnaissance auditive d'accords , Accords parfaits, "
    "Positions réduites, "
    "Accords arpégés, Questions: 12, Justes: 9, Fausses: 4, Abandons: 3, "
    "Rapidité: 6,33 sec., Note: 11,25";

std::filesystem::path makeFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "accords-bench-XXXXXX")
          .string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  return pattern;
}

// A results file of `lines` lines (the header and records) in a new folder.
std::filesystem::path makeResultsFile(long lines) {
  const std::filesystem::path file = makeFolder() / "Résultats.txt";
  const std::string line = toWindows1252(RecordLine) + "\r\n";
  std::ofstream out(file, std::ios::binary);
  out << toWindows1252(ResultsLog::Header) << "\r\n";
  for (long i = 1; i < lines; ++i)
    out << line;
  out.close();
  ::sync(); // the log was written long ago: nothing of it is waiting to reach
            // the disk
  return file;
}

void appendRecord(benchmark::State &state) {
  const std::filesystem::path file = makeResultsFile(state.range(0));
  const std::filesystem::path folder = file.parent_path();
  ResultsLog log(file);
  for (auto _ : state) {
    if (log.append(RecordLine))
      state.SkipWithError("the append failed");
  }
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove_all(folder);
}
BENCHMARK(appendRecord)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void drawGrid(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(drawAnswerGridPicture());
}
BENCHMARK(drawGrid)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void drawGlyphs(benchmark::State &state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(glyphPixmap(drawQuestionGlyph()));
    benchmark::DoNotOptimize(glyphPixmap(drawStopGlyph()));
    benchmark::DoNotOptimize(glyphPixmap(drawLoudspeakerGlyph()));
    benchmark::DoNotOptimize(closeButtonIcon());
  }
}
BENCHMARK(drawGlyphs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void drawIcon(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(drawProgramIcon(32));
}
BENCHMARK(drawIcon)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

template <typename Draw> double coldMilliseconds(Draw draw) {
  const auto start = std::chrono::steady_clock::now();
  draw();
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - start)
      .count();
}

int printColdDrawing() {
  const double grid = coldMilliseconds(
      [] { benchmark::DoNotOptimize(drawAnswerGridPicture()); });
  const double glyphs = coldMilliseconds([] {
    benchmark::DoNotOptimize(glyphPixmap(drawQuestionGlyph()));
    benchmark::DoNotOptimize(glyphPixmap(drawStopGlyph()));
    benchmark::DoNotOptimize(glyphPixmap(drawLoudspeakerGlyph()));
    benchmark::DoNotOptimize(closeButtonIcon());
  });
  const double icon =
      coldMilliseconds([] { benchmark::DoNotOptimize(drawProgramIcon(32)); });
  std::printf(
      "grid %s\nglyphs %s\nicon %s\n", decimalText(grid, 3, '.').c_str(),
      decimalText(glyphs, 3, '.').c_str(), decimalText(icon, 3, '.').c_str());
  return 0;
}

// The trainer appends once per series: the first append in a fresh process, as
// it is.
int printColdAppend(long lines) {
  const std::filesystem::path file = makeResultsFile(lines);
  ResultsLog log(file);
  const double append = coldMilliseconds([&log] {
    if (log.append(RecordLine))
      std::abort();
  });
  std::filesystem::remove_all(file.parent_path());
  std::printf("append %s\n", decimalText(append, 3, '.').c_str());
  return 0;
}

// The window's construction in a fresh process: the fonts' first use, then the
// window.
int printColdWindow() {
  const double fonts = coldMilliseconds([] {
    benchmark::DoNotOptimize(
        QFontMetrics(labelFont())
            .horizontalAdvance(QStringLiteral("Questions: 0")));
    benchmark::DoNotOptimize(
        QFontMetrics(titleFont()).horizontalAdvance(QStringLiteral("Accords")));
    benchmark::DoNotOptimize(
        QFontMetrics(windowFont())
            .horizontalAdvance(QStringLiteral("Paramètres")));
  });
  TrainerState state;
  SystemClock clock;
  RandomSource random(1);
  ResultsLog log(std::filesystem::temp_directory_path() /
                 "accords-bench-unused" / "Résultats.txt");
  std::unique_ptr<TForm1> form;
  const double window = coldMilliseconds([&] {
    form = std::make_unique<TForm1>(state, clock, random, log,
                                    RegionalSettings::french());
  });
  std::unique_ptr<TForm1> second;
  const double again = coldMilliseconds([&] {
    second = std::make_unique<TForm1>(state, clock, random, log,
                                      RegionalSettings::french());
  });
  std::printf("fonts %s\nwindow %s\nsecond-window %s\n",
              decimalText(fonts, 3, '.').c_str(),
              decimalText(window, 3, '.').c_str(),
              decimalText(again, 3, '.').c_str());
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--cold") == 0)
    return printColdDrawing();
  if (argc > 1 && std::strcmp(argv[1], "--cold-window") == 0)
    return printColdWindow();
  if (argc > 2 && std::strcmp(argv[1], "--cold-append") == 0)
    return printColdAppend(std::atol(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

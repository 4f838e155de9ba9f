// SPDX-License-Identifier: GPL-3.0-or-later
// The history of answers at scale, in ms, on a copy of a made-up history FIXTURE (written
// by --fixture):
//
//   accords_bench_history --fixture FILE N  writes a made-up history of N answers to FILE
//   accords_bench_history --record FIXTURE  one answer recorded (its question, presses and
//                                           series row, one transaction; three in four
//                                           right at once): "record MEDIAN WORST" over 500
//                                           answers
//   accords_bench_history --window FIXTURE  the statistics window, from opening the file to
//                                           the first paint done: "window FIRST MEDIAN
//                                           FLOOR" (the first in the process, after a bare
//                                           window that loads fonts and style, the FLOOR;
//                                           then the median of 5 more)
//   accords_bench_history --progress FIXTURE the statistics window open on another tab, then
//                                           the "Progrès" tab brought to the front and a new
//                                           answer written by another program: the longest
//                                           the window's thread was held by each step, and the
//                                           reading off that thread: "progress SWITCH SHOWN
//                                           ANSWER READ POINTS" (ms, ms, ms, ms, points drawn)
//   accords_bench_history --check FIXTURE    PRAGMA quick_check on the whole file, as it runs
//                                           after start-up off the window's thread: "check MS"
//   accords_bench_history --review FIXTURE  the review's evidence read for a series of
//                                           category 1, 3 and 6: "review MEDIAN WORST" over
//                                           30 reads
//   accords_bench_history --migrate FIXTURE the fixture as schema 3 left it (no totals, no
//                                           slowness judged), opened and brought up to
//                                           date, then as schema 6 left it (no slowness
//                                           judged): "migrate MS MS_FROM_6"
//   accords_bench_history --memory FIXTURE  every cell's memory and the confusions read, and
//                                           the day's plan made: "memory MEDIAN WORST" over
//                                           30 reads (target: 20 ms at 1,000,000 answers)
//   accords_bench_history --chords FIXTURE  the chords in a key: one progression chord written
//                                           with its memory moved (one transaction),
//                                           every chord in a key's memory read with the
//                                           keys heard today and the day's progressions
//                                           planned (on the window's thread as a session
//                                           starts), and the Prévisions replayed from the
//                                           whole history off that thread, then weighed
//                                           for a period; and the history step that
//                                           builds the memories: "chords WRITE
//                                           PLAN_MEDIAN PLAN_WORST REPLAY WEIGH REVIEWS
//                                           CONVERT"
//   accords_bench_history --repair FIXTURE  one leaf of the presses in the middle of the file
//                                           overwritten, the damage found as the check after
//                                           start-up finds it, and the trainer answering every
//                                           100 ms (five times a quick learner) while the repair
//                                           runs on its own thread, its end looked for every
//                                           10 ms as the window does (changeStamp):
//                                           "repair HELD SETTLE REPAIR KEPT" (the longest a
//                                           call held the calling thread, ms; the call that
//                                           took the new file, ms; the repair from damage
//                                           found to the new file taken, s; answers kept
//                                           meanwhile and written)
//   accords_bench_history --dictation FIXTURE a dictation of eight measures kept as it is
//                                           typed: its row and measures rewritten at each
//                                           note (one transaction): "dictation MEDIAN WORST"
//                                           over 200 notes
#include "base/DecimalText.h"
#include "history/CellMemoryStore.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "history/progression/ChordMemoryStore.h"
#include "history/progression/DictationHistory.h"
#include "history/progression/ProgressionHistory.h"
#include "history/queries/MemoryForecastQuery.h"
#include "review/ProgressionPlan.h"
#include "theory/progression/ProgressionFormulas.h"
#include "history/queries/HistoryQueries.h"
#include "history/queries/ReviewEvidenceQuery.h"
#include "history/SlownessJudge.h"
#include "trainer/SeriesSettings.h"
#include "ui/statistics/ProgressPlot.h"
#include "ui/statistics/StatisticsWindow.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace accords;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t Now = 1710425262000; // 2024-03-14 14:07:42 UTC
constexpr std::int64_t Day = 24LL * 3600 * 1000;
constexpr int ChordTypeCounts[] = {8, 12, 24, 28, 36, 40};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - start)
      .count();
}

fs::path makeFolder() {
  std::string pattern =
      (fs::temp_directory_path() / "accords-bench-history-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    std::abort();
  return pattern;
}

// A learner over a year: series of 40 questions, mostly category 1 to 3, better
// with time, a review series now and then in the second half; a miss presses a chord of the same column (the same inversion) in
// a neighbouring row.
// Beside the trainer's answers, one progression chord for ten of them over the same year
// (formulas of every level, both modes, three in four right at the first press), and a
// dictation of its formula's measures for every hundred.
template <typename Draw> void writeChordsInKey(sqlite3 *db, int answers, Draw &draw) {
  sqlite3_stmt *chord = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO progression_chords (progression_id, position, asked_at, level, tonic, mode, degree,"
                     " chord_type, chord_notes, press_count, first_press_right, first_degree, first_chord_type,"
                     " outcome, reflection_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '48556476', ?, ?, ?, ?, 1, 2500)",
                     -1, &chord, nullptr);
  sqlite3_stmt *dictation = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO dictations (marked_at, level, tonic, mode, formula, hearing_limit, hearings_used,"
                     " given_up, bass_right, bass_count, soprano_right, soprano_count, figures_right, figure_count,"
                     " mark, marked) VALUES (?, ?, ?, ?, ?, 0, 3, 0, 0, 0, 0, 0, 0, 0, 12, 1)",
                     -1, &dictation, nullptr);
  sqlite3_stmt *measure = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO dictation_measures (dictation_id, position, degree, chord_type, chord_notes,"
                     " figure, bass_right, soprano_right, figure_right) VALUES (?, ?, ?, ?, '48556476', ?, 1, 1, ?)",
                     -1, &measure, nullptr);
  const auto &formulas = progressionFormulas();
  int written = 0;
  for (std::int64_t progression = 1; written < answers / 10; ++progression) {
    const double progress = static_cast<double>(written) / (answers / 10);
    const std::int64_t at = Now - 365 * Day + static_cast<std::int64_t>(progress * 364 * Day);
    const int formula = draw(static_cast<int>(formulas.size()));
    const ProgressionFormula &f = formulas[static_cast<std::size_t>(formula)];
    const int tonic = draw(12);
    const char *mode = f.mode == Mode::Minor ? "minor" : "major";
    int position = 0;
    for (const ChordInKey &c : f.chords) {
      const bool right = draw(4) != 0;
      sqlite3_bind_int64(chord, 1, progression);
      sqlite3_bind_int(chord, 2, ++position);
      sqlite3_bind_int64(chord, 3, at);
      sqlite3_bind_int(chord, 4, f.level);
      sqlite3_bind_int(chord, 5, tonic);
      sqlite3_bind_text(chord, 6, mode, -1, SQLITE_STATIC);
      sqlite3_bind_int(chord, 7, c.degree);
      sqlite3_bind_int(chord, 8, c.chordType);
      sqlite3_bind_int(chord, 9, right ? 1 : 2);
      sqlite3_bind_int(chord, 10, right ? 1 : 0);
      sqlite3_bind_int(chord, 11, right ? c.degree : c.degree % 7 + 1);
      sqlite3_bind_int(chord, 12, c.chordType);
      sqlite3_step(chord);
      sqlite3_reset(chord);
      ++written;
    }
    if (progression % 10 == 0) {
      sqlite3_bind_int64(dictation, 1, at + 600000);
      sqlite3_bind_int(dictation, 2, f.level);
      sqlite3_bind_int(dictation, 3, tonic);
      sqlite3_bind_text(dictation, 4, mode, -1, SQLITE_STATIC);
      sqlite3_bind_int(dictation, 5, formula);
      sqlite3_step(dictation);
      sqlite3_reset(dictation);
      const std::int64_t id = sqlite3_last_insert_rowid(db);
      position = 0;
      for (const ChordInKey &c : f.chords) {
        const bool right = draw(3) != 0;
        sqlite3_bind_int64(measure, 1, id);
        sqlite3_bind_int(measure, 2, ++position);
        sqlite3_bind_int(measure, 3, c.degree);
        sqlite3_bind_int(measure, 4, c.chordType);
        sqlite3_bind_int(measure, 5, c.chordType);
        sqlite3_bind_int(measure, 6, right ? 1 : 0);
        sqlite3_step(measure);
        sqlite3_reset(measure);
      }
    }
  }
  sqlite3_finalize(chord);
  sqlite3_finalize(dictation);
  sqlite3_finalize(measure);
}

void writeFixture(const fs::path &file, int answers) {
  HistoryStore store(file, Now);
  sqlite3 *db = store.connection();
  if (!db)
    std::exit(1);
  std::mt19937 random(7);
  const auto draw = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *series = nullptr;
  sqlite3_stmt *question = nullptr;
  sqlite3_stmt *press = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO series (started_at, ended_at, category, chord_type_count, "
      "position_mode,"
      " arpeggiated, instrument, question_count, correct_count, wrong_count, "
      "abandon_count, mark,"
      " mean_reflection_s) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, 0)",
      -1, &series, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO questions (series_id, asked_at, category, "
                     "chord_type_count, position_mode,"
                     " arpeggiated, instrument, asked_type, chord_notes, "
                     "first_press, press_count, outcome,"
                     " reflection_ms, replays) VALUES (?, ?, ?, ?, ?, ?, 0, ?, "
                     "'4852555860', ?, ?, ?, ?, ?)",
                     -1, &question, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO presses (question_id, ordinal, cell, ms_after_asked) VALUES (?, ?, ?, ?)", -1, &press,
                     nullptr);
  const int perSeries = 40;
  const int seriesCount = (answers + perSeries - 1) / perSeries;
  for (int s = 0; s < seriesCount; ++s) {
    const double progress = static_cast<double>(s) / seriesCount;
    const std::int64_t start =
        Now - 365 * Day + static_cast<std::int64_t>(progress * 364 * Day);
    const int category = 1 + std::min(5, draw(3) + draw(2) * draw(4));
    const int count = ChordTypeCounts[category - 1];
    const int width = 1 + draw(3);
    const bool arpeggiated = draw(3) != 0;
    const int questions = std::min(perSeries, answers - s * perSeries);
    int right = 0, wrong = 0, abandons = 0;
    double totalSeconds = 0;
    // The row first with its settings and no answer yet; its counts after
    // its questions.
    sqlite3_bind_int64(series, 1, start);
    sqlite3_bind_int64(series, 2, start + questions * 6000);
    const int settings[] = {category, count, width, arpeggiated ? 1 : 0};
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_int(series, 3 + i, settings[i]);
    for (int i = 7; i <= 10; ++i)
      sqlite3_bind_int(series, i, 0);
    sqlite3_bind_null(series, 11);
    sqlite3_bind_double(series, 12, 0);
    sqlite3_step(series);
    const std::int64_t seriesId = sqlite3_last_insert_rowid(db);
    sqlite3_reset(series);
    for (int q = 0; q < questions; ++q) {
      const int asked = 1 + draw(count);
      std::vector<int> cells;
      const double missChance = 0.55 - 0.35 * progress + 0.01 * asked;
      while (cells.size() < 4 && draw(1000) < missChance * 1000) {
        int other = asked + (draw(2) ? 4 : -4) * (1 + draw(2));
        if (other < 1 || other > count || draw(10) == 0)
          other = 1 + draw(count);
        if (other == asked)
          break;
        cells.push_back(other);
      }
      const bool givenUp = cells.size() >= 3 && draw(2) == 0;
      if (!givenUp)
        cells.push_back(asked);
      const int reflection = 1500 + draw(4000) +
                             900 * static_cast<int>(cells.size()) -
                             static_cast<int>(1500 * progress);
      right += givenUp ? 0 : 1;
      wrong += static_cast<int>(cells.size()) - (givenUp ? 0 : 1);
      abandons += givenUp ? 1 : 0;
      totalSeconds += reflection / 1000.0;
      const int values[] = {category, count, width, arpeggiated ? 1 : 0, asked};
      sqlite3_bind_int64(question, 1, seriesId);
      sqlite3_bind_int64(question, 2, start + q * 6000);
      for (int i = 0; i < 5; ++i)
        sqlite3_bind_int(question, 3 + i, values[i]); // ?3 .. ?7
      sqlite3_bind_int(question, 8, cells.front());
      sqlite3_bind_int(question, 9, static_cast<int>(cells.size()));
      sqlite3_bind_int(question, 10, givenUp ? 2 : 1);
      sqlite3_bind_int(question, 11, reflection);
      sqlite3_bind_int(question, 12, draw(4) == 0 ? 1 : 0);
      sqlite3_step(question);
      sqlite3_reset(question);
      const std::int64_t questionId = sqlite3_last_insert_rowid(db);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        sqlite3_bind_int64(press, 1, questionId);
        sqlite3_bind_int(press, 2, static_cast<int>(i + 1));
        sqlite3_bind_int(press, 3, cells[i]);
        sqlite3_bind_int(press, 4,
                         reflection * static_cast<int>(i + 1) /
                             static_cast<int>(cells.size()));
        sqlite3_step(press);
        sqlite3_reset(press);
      }
    }
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE series SET category = ?, chord_type_count = ?, "
                       "position_mode = ?, arpeggiated = ?,"
                       " question_count = ?, correct_count = ?, wrong_count = "
                       "?, abandon_count = ?, mark = ?,"
                       " mean_reflection_s = ? WHERE id = ?",
                       -1, &update, nullptr);
    const int values[] = {category,  count, width, arpeggiated ? 1 : 0,
                          questions, right, wrong, abandons};
    for (int i = 0; i < 8; ++i)
      sqlite3_bind_int(update, i + 1, values[i]);
    sqlite3_bind_double(update, 9, 20.0 * right / (right + wrong + abandons));
    sqlite3_bind_double(update, 10, totalSeconds / questions);
    sqlite3_bind_int64(update, 11, seriesId);
    sqlite3_step(update);
    sqlite3_finalize(update);
    // From the second half of the year, one series in six is a review series.
    if (progress >= 0.5 && s % 6 == 5) {
      sqlite3_stmt *review = nullptr;
      sqlite3_prepare_v2(db, "UPDATE questions SET review = 1 WHERE series_id = ?", -1, &review, nullptr);
      sqlite3_bind_int64(review, 1, seriesId);
      sqlite3_step(review);
      sqlite3_finalize(review);
    }
  }
  sqlite3_finalize(series);
  sqlite3_finalize(question);
  sqlite3_finalize(press);
  writeChordsInKey(db, answers, draw);
  // The rows went in as a migrated file holds them: each right first press judged.
  if (judgeAllSlowness(db) != SQLITE_OK || rebuildCellMemories(db) != SQLITE_OK ||
      rebuildChordMemories(db) != SQLITE_OK)
    std::exit(1);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
               nullptr);
}

// A copy of the fixture in a folder of its own.
fs::path copyOf(const fs::path &fixture, fs::path &folder);

int benchRepair(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  // The middle leaf of the presses, through SQLite's dbstat table, overwritten with noise.
  {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *pages = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'presses' AND pagetype = 'leaf' ORDER BY pageno",
                       -1, &pages, nullptr);
    std::vector<std::int64_t> leaves;
    while (sqlite3_step(pages) == SQLITE_ROW)
      leaves.push_back(sqlite3_column_int64(pages, 0));
    sqlite3_finalize(pages);
    sqlite3_close(db);
    if (leaves.empty())
      return 1;
    std::FILE *stream = std::fopen(file.c_str(), "r+b");
    if (!stream)
      return 1;
    std::mt19937 random(5315);
    std::vector<char> noise(4096);
    for (char &byte : noise)
      byte = static_cast<char>(random() & 0xff);
    std::fseek(stream, static_cast<long>((leaves[leaves.size() / 2] - 1) * 4096), SEEK_SET);
    std::fwrite(noise.data(), 1, noise.size(), stream);
    std::fclose(stream);
  }
  std::string said;
  HistoryStore store(file, Now, [&said](const std::string &text) { said += text + "\n"; });
  if (!store.available())
    return 1;
  QuestionRecord q;
  q.askedType = 3;
  q.chordNotes = "485360";
  q.outcome = Outcome::Right;
  SeriesRecord series;
  series.startedAtUtcMs = Now;
  std::int64_t id = 0;
  double held = 0;
  double settle = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto timed = [&held](auto &&call) {
    const auto at = std::chrono::steady_clock::now();
    call();
    const double ms = millisecondsSince(at);
    held = std::max(held, ms);
    return ms;
  };
  timed([&store] { store.damageFound(); });
  int kept = 0;
  for (int turn = 1; store.repairing(); ++turn) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (turn % 10 != 0) {
      // The window looking for the repair's end.
      const double ms = timed([&store] { store.changeStamp(); });
      if (!store.repairing())
        settle = ms;
      continue;
    }
    q.askedAtUtcMs = Now + kept * 5000;
    q.presses = {{3, 1500}};
    q.reflectionMs = 1500;
    series.questionCount = kept + 1;
    bool settled = false;
    const double ms = timed([&] {
      const bool before = store.repairing();
      const auto written = store.record(id, series, &q);
      if (written)
        id = *written;
      settled = before && !store.repairing();
    });
    ++kept;
    if (settled)
      settle = ms;
  }
  const double repair = millisecondsSince(start) / 1000;
  if (!store.recovered() || store.pendingWrites() != 0)
    return 1;
  std::fprintf(stderr, "%s", said.c_str());
  std::printf("repair %s %s %s %d\n", decimalText(held, 1, '.').c_str(), decimalText(settle, 1, '.').c_str(),
              decimalText(repair, 1, '.').c_str(), kept);
  fs::remove_all(folder);
  return 0;
}

// A copy of the fixture in a folder of its own.
fs::path copyOf(const fs::path &fixture, fs::path &folder) {
  folder = makeFolder();
  const fs::path file = folder / "history.sqlite";
  fs::copy_file(fixture, file);
  return file;
}

int benchRecord(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  HistoryStore store(file, Now);
  QuestionRecord q;
  q.askedType = 3;
  q.chordNotes = "485360";
  q.outcome = Outcome::Right;
  SeriesRecord series;
  series.startedAtUtcMs = Now;
  std::int64_t id = 0;
  std::vector<double> times;
  for (int i = 0; i < 500; ++i) {
    // Three answers in four right at the first press (judged slow or not as they are
    // written), the fourth after two wrong presses.
    q.askedAtUtcMs = Now + i * 5000;
    if (i % 4 == 3)
      q.presses = {{6, 1200}, {9, 2000}, {3, 3100}};
    else
      q.presses = {{3, 1500 + 100 * (i % 30)}};
    q.reflectionMs = q.presses.back().millisecondsAfterAsked;
    series.questionCount = i + 1;
    const auto start = std::chrono::steady_clock::now();
    const auto written = store.record(id, series, &q);
    times.push_back(millisecondsSince(start));
    if (!written)
      return 1;
    id = *written;
  }
  std::sort(times.begin(), times.end());
  std::printf("record %s %s\n",
              decimalText(times[times.size() / 2], 3, '.').c_str(),
              decimalText(times.back(), 3, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

int benchWindow(const fs::path &fixture, int argc, char **argv) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  QApplication application(argc, argv);
  // The floor: the first window of a process loads the fonts and the style,
  // whatever it shows.
  double floor = 0;
  {
    const auto start = std::chrono::steady_clock::now();
    QLabel label(QStringLiteral("Statistiques des réponses"));
    label.show();
    QApplication::processEvents();
    label.grab();
    floor = millisecondsSince(start);
  }
  std::vector<double> times;
  // With ACCORDS_BENCH_DETAIL, each window's steps on standard error: the file opened,
  // the window made (its queries), shown, painted.
  const bool detail = std::getenv("ACCORDS_BENCH_DETAIL") != nullptr;
  for (int i = 0; i < 6; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> steps;
    HistoryStore store(file, Now);
    steps.push_back(millisecondsSince(start));
    StatisticsWindow window(store, ',', Now);
    steps.push_back(millisecondsSince(start));
    window.show();
    QApplication::processEvents();
    steps.push_back(millisecondsSince(start));
    window.grab(); // the first paint, done
    times.push_back(millisecondsSince(start));
    if (detail)
      std::fprintf(stderr, "window %d: opened %s made %s shown %s painted %s\n", i,
                   decimalText(steps[0], 1, '.').c_str(), decimalText(steps[1], 1, '.').c_str(),
                   decimalText(steps[2], 1, '.').c_str(), decimalText(times.back(), 1, '.').c_str());
  }
  if (std::getenv("ACCORDS_BENCH_DETAIL")) {
    for (int i = 0; i < 3; ++i) {
      HistoryStore store(file, Now);
      HistoryQueries queries(store);
      HistoryFilter all;
      auto t = std::chrono::steady_clock::now();
      queries.empty();
      std::printf("empty %s ",
                  decimalText(millisecondsSince(t), 1, '.').c_str());
      t = std::chrono::steady_clock::now();
      queries.chordTypes(all);
      std::printf("types %s ",
                  decimalText(millisecondsSince(t), 1, '.').c_str());
      t = std::chrono::steady_clock::now();
      queries.confusions(all);
      std::printf("confusions %s ",
                  decimalText(millisecondsSince(t), 1, '.').c_str());
      t = std::chrono::steady_clock::now();
      queries.series(all);
      std::printf("series %s\n",
                  decimalText(millisecondsSince(t), 1, '.').c_str());
    }
  }
  const double first = times.front();
  std::sort(times.begin() + 1, times.end());
  // Not printf: the application has set the process locale (a decimal comma in
  // French).
  std::printf("window %s %s %s\n", decimalText(first, 1, '.').c_str(),
              decimalText(times[3], 1, '.').c_str(),
              decimalText(floor, 1, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

// The longest the event loop was held while the progress plots' reading ran and was shown.
double longestStallUntilRead(const StatisticsWindow &window) {
  double longest = 0;
  while (window.progressReading()) {
    const auto start = std::chrono::steady_clock::now();
    QApplication::processEvents();
    longest = std::max(longest, millisecondsSince(start));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

int benchProgress(const fs::path &fixture, int argc, char **argv) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  QApplication application(argc, argv);
  HistoryStore store(file, Now);
  StatisticsWindow window(store, ',', Now);
  window.show();
  QApplication::processEvents();
  window.grab();
  int progressTab = 0;
  for (int i = 0; i < window.tabs->count(); ++i)
    if (window.tabs->tabText(i) == QStringLiteral("Progrès"))
      progressTab = i;
  // The tab to the front: its handler and the paint that follows.
  auto start = std::chrono::steady_clock::now();
  window.tabs->setCurrentIndex(progressTab);
  QApplication::processEvents();
  window.grab();
  const double switched = millisecondsSince(start);
  start = std::chrono::steady_clock::now();
  double shown = longestStallUntilRead(window);
  const double read = millisecondsSince(start);
  start = std::chrono::steady_clock::now();
  window.grab(); // the plots with their points
  shown = std::max(shown, millisecondsSince(start));
  // An answer from the trainer, through its own connection: the window's one-second look
  // finds it, reads again, and the plots follow.
  {
    HistoryStore trainer(file, Now);
    QuestionRecord q;
    q.askedAtUtcMs = Now;
    q.askedType = 3;
    q.chordNotes = "485360";
    q.outcome = Outcome::Right;
    q.presses = {{3, 1500}};
    q.reflectionMs = 1500;
    SeriesRecord series;
    series.startedAtUtcMs = Now;
    series.questionCount = 1;
    trainer.record(0, series, &q);
  }
  start = std::chrono::steady_clock::now();
  window.followHistory();
  QApplication::processEvents();
  const double refreshed = millisecondsSince(start);
  const double stalled = longestStallUntilRead(window);
  start = std::chrono::steady_clock::now();
  window.grab();
  const double repainted = millisecondsSince(start);
  const double answered = std::max({refreshed, stalled, repainted});
  start = std::chrono::steady_clock::now();
  window.markPlot->grab();
  const double plotPainted = millisecondsSince(start);
  if (std::getenv("ACCORDS_BENCH_DETAIL"))
    std::fprintf(stderr, "answer: refresh (every tab's figures) %s, plots shown %s, window repaint %s, one plot's paint %s\n",
                 decimalText(refreshed, 1, '.').c_str(), decimalText(stalled, 1, '.').c_str(),
                 decimalText(repainted, 1, '.').c_str(), decimalText(plotPainted, 1, '.').c_str());
  std::printf("progress %s %s %s %s %zu\n", decimalText(switched, 1, '.').c_str(), decimalText(shown, 1, '.').c_str(),
              decimalText(answered, 1, '.').c_str(), decimalText(read, 0, '.').c_str(),
              window.markPlot->pointCount());
  fs::remove_all(folder);
  return 0;
}

int benchCheck(const fs::path &fixture) {
  const auto start = std::chrono::steady_clock::now();
  const HistoryCheck result = checkHistoryFile(fixture);
  const double ms = millisecondsSince(start);
  if (result != HistoryCheck::Sound)
    return 1;
  std::printf("check %s\n", decimalText(ms, 0, '.').c_str());
  return 0;
}

int benchReview(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  HistoryStore store(file, Now);
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const int category = i % 3 == 0 ? 1 : i % 3 == 1 ? 3 : 6;
    const auto start = std::chrono::steady_clock::now();
    const auto evidence =
        reviewEvidence(store, categoryOf(category), ChordTypeCounts[category - 1]);
    times.push_back(millisecondsSince(start));
    if (!anyEvidence(evidence))
      return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("review %s %s\n",
              decimalText(times[times.size() / 2], 2, '.').c_str(),
              decimalText(times.back(), 2, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

// The day session's reading: every cell's memory, the confusions, and the day's plan from
// them, 30 times.
int benchMemory(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  HistoryStore store(file, Now);
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const CellMemories cells = readCellMemories(store);
    const DayPlan plan = planDay(cells, readConfusionCounts(store), localDayOf(Now), {});
    times.push_back(millisecondsSince(start));
    if (cells[0].reviews == 0 || plan.empty() || !store.failure().empty())
      return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("memory %s %s\n",
              decimalText(times[times.size() / 2], 2, '.').c_str(),
              decimalText(times.back(), 2, '.').c_str());
  // "Séance du jour" chosen again after five of its answers today: the day's questions read
  // with the memories and confusions of the day before, the session rebuilt, 10 times.
  HistorySettings daySession;
  daySession.category = DaySessionCategory;
  daySession.chordTypeCount = 40;
  std::int64_t series = 0;
  for (int i = 0; i < 5; ++i) {
    QuestionRecord question;
    question.askedAtUtcMs = Now - (10 - i) * 60'000;
    question.settings = daySession;
    question.askedType = 1 + i;
    question.chordNotes = "485255";
    question.presses.push_back({1 + i, 900});
    question.outcome = Outcome::Right;
    question.reflectionMs = 900;
    SeriesRecord row;
    row.startedAtUtcMs = Now - 11 * 60'000;
    row.settings = daySession;
    series = store.record(series, row, &question).value_or(0);
  }
  std::vector<double> resumed;
  for (int i = 0; i < 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const DayQuestions day = readDayQuestions(store, localDayOf(Now), Now);
    const auto session = resumeDaySession(day.cellsBefore, day.confusionsBefore, askedToday(day), localDayOf(Now), {});
    resumed.push_back(millisecondsSince(start));
    if (day.questions.size() < 5 || !store.failure().empty())
      return 1;
  }
  std::sort(resumed.begin(), resumed.end());
  std::printf("resume %s %s\n",
              decimalText(resumed[resumed.size() / 2], 2, '.').c_str(),
              decimalText(resumed.back(), 2, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

double migrationTime(const fs::path &fixture, const char *drop);

int benchChords(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  HistoryStore store(file, Now);
  // One chord written with its memory moved, as the keeper writes it.
  std::vector<double> writes;
  for (int i = 0; i < 50; ++i) {
    ProgressionChordRow row;
    row.mode = i % 2 ? "minor" : "major";
    row.degree = 5;
    row.chordType = 1 + i % 3;
    row.chordNotes = "48556476";
    row.pressCount = 1;
    row.firstPressRight = true;
    row.firstDegree = 5;
    row.firstChordType = row.chordType;
    row.outcome = 1;
    const auto start = std::chrono::steady_clock::now();
    if (!recordProgressionChords(store, Now + i * 1000, {row}))
      return 1;
    writes.push_back(millisecondsSince(start));
  }
  std::sort(writes.begin(), writes.end());
  // The day's progressions planned, as DayProgressions does when the session starts.
  std::vector<CandidateFormula> formulas;
  for (const int index : formulasFor(4, ModeChoice::Both)) {
    const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(index)];
    CandidateFormula candidate{index, f.mode == Mode::Minor, {}};
    for (const ChordInKey &c : f.chords)
      candidate.chords.push_back({c.degree, c.chordType, candidate.minor});
    formulas.push_back(std::move(candidate));
  }
  const std::int64_t later = Now + 20 * Day; // everything due again
  std::vector<double> plans;
  for (int i = 0; i < 30; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const ChordMemories memories = readChordMemories(store);
    const auto plan = planProgressions(memories, formulas, keysHeardOn(store, localDayOf(later), later),
                                       localDayOf(later), 3);
    plans.push_back(millisecondsSince(start));
    if (memories.empty() || plan.empty())
      return 1;
  }
  std::sort(plans.begin(), plans.end());
  // The Prévisions: the replay off the window's thread, then the period weighed.
  auto start = std::chrono::steady_clock::now();
  const std::vector<ForecastReview> reviews = readForecastReviews(file);
  const double replay = millisecondsSince(start);
  start = std::chrono::steady_clock::now();
  const MemoryForecast forecast = memoryForecast(reviews, localDayOf(Now) - 30);
  const double weigh = millisecondsSince(start);
  if (reviews.empty() || forecast.reviews == 0)
    return 1;
  // The history step that builds the chords' memories from the rows kept.
  const double convert = migrationTime(fixture, "DROP TABLE chord_memory; PRAGMA user_version = 12;");
  if (convert < 0)
    return 1;
  std::printf("chords %s %s %s %s %s %zu %s\n", decimalText(writes[writes.size() / 2], 2, '.').c_str(),
              decimalText(plans[plans.size() / 2], 2, '.').c_str(), decimalText(plans.back(), 2, '.').c_str(),
              decimalText(replay, 0, '.').c_str(), decimalText(weigh, 1, '.').c_str(), reviews.size(),
              decimalText(convert, 0, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

int benchDictation(const fs::path &fixture) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  HistoryStore store(file, Now);
  DictationRow row;
  row.marked = false;
  row.mode = "major";
  for (int m = 1; m <= 8; ++m) {
    DictationMeasureRow measure;
    measure.position = m;
    measure.chordNotes = "48556472";
    row.measures.push_back(measure);
  }
  std::optional<std::int64_t> id;
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    // The notes typed in turn: the basses, then the sopranos.
    DictationMeasureRow &measure = row.measures[static_cast<std::size_t>(i % 8)];
    if (i / 8 % 2 == 0) {
      measure.bassNote = 40 + i % 20;
      measure.bassWritten = "E2";
    } else {
      measure.sopranoNote = 60 + i % 20;
      measure.sopranoWritten = "C4";
    }
    row.markedAtUtcMs = Now + i * 2000;
    const auto start = std::chrono::steady_clock::now();
    id = keepDictation(store, id, row);
    times.push_back(millisecondsSince(start));
    if (!id)
      return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("dictation %s %s\n",
              decimalText(times[times.size() / 2], 3, '.').c_str(),
              decimalText(times.back(), 3, '.').c_str());
  fs::remove_all(folder);
  return 0;
}

// Opens a copy of the fixture taken back to an earlier schema by `drop`: the time to bring
// it up to date, in ms; negative when it failed.
double migrationTime(const fs::path &fixture, const char *drop) {
  fs::path folder;
  const fs::path file = copyOf(fixture, folder);
  sqlite3 *db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const int dropped = sqlite3_exec(db, drop, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (dropped != SQLITE_OK)
    return -1;
  const auto start = std::chrono::steady_clock::now();
  {
    HistoryStore store(file, Now);
    if (!store.available())
      return -1;
  }
  const double ms = millisecondsSince(start);
  fs::remove_all(folder);
  return ms;
}

int benchMigrate(const fs::path &fixture) {
  constexpr const char *BeforeSlowness =
      "DROP TABLE chord_memory; DROP TABLE dictation_measures; DROP TABLE dictations; "
      "ALTER TABLE progression_chords DROP COLUMN wrong_degree_presses; "
      "DROP TABLE cell_memory; DROP TABLE cell_confusions; DROP TRIGGER questions_cell_confusions; "
      "DROP TRIGGER questions_first_right_median; DROP TABLE first_right_median; "
      "ALTER TABLE questions DROP COLUMN slow; ";
  const std::string beforeTotals =
      std::string(BeforeSlowness) +
      "DROP TRIGGER questions_totals; DROP TABLE type_totals; DROP TABLE "
      "confusion_totals; DROP TABLE right_reflection_totals; DROP TABLE "
      "first_right_reflection_totals; DROP INDEX questions_latest_of_type; "
      "DROP INDEX questions_latest_of_category; DROP INDEX "
      "questions_latest_in_category; ALTER TABLE series DROP COLUMN chord_set; "
      "DROP TABLE progression_chords; PRAGMA user_version = 3; VACUUM;";
  const double fromThree = migrationTime(fixture, beforeTotals.c_str());
  const double fromSix = migrationTime(
      fixture, (std::string(BeforeSlowness) + "PRAGMA user_version = 6; VACUUM;").c_str());
  if (fromThree < 0 || fromSix < 0)
    return 1;
  std::printf("migrate %s %s\n", decimalText(fromThree, 0, '.').c_str(),
              decimalText(fromSix, 0, '.').c_str());
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--record") == 0)
    return benchRecord(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--window") == 0)
    return benchWindow(argv[2], argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "--progress") == 0)
    return benchProgress(argv[2], argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "--check") == 0)
    return benchCheck(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--review") == 0)
    return benchReview(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--migrate") == 0)
    return benchMigrate(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--memory") == 0)
    return benchMemory(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--dictation") == 0)
    return benchDictation(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--chords") == 0)
    return benchChords(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--repair") == 0)
    return benchRepair(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--fixture") == 0) {
    writeFixture(argv[2], std::atoi(argv[3]));
    return 0;
  }
  std::fprintf(stderr, "usage: accords_bench_history --record | --window | "
                       "--review | --migrate | --memory | --dictation | --repair | --chords FIXTURE, or --fixture FILE N\n");
  return 2;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes fsrs-reference.csv: review sequences as ts-fsrs (the reference implementation of
// FSRS-6, the version pinned in package-lock.json) schedules them, with its default
// parameters, desired retention 0.90, short-term rule on and no fuzz. Run once, by hand:
//     cd tests/review/fsrs-fixture && npm ci && node make_fixture.js
// Each review is at noon UTC of its day, so that the reference's day count is the day number.
// Columns: sequence, day (0 = the first review), grade (1 Again, 3 Good), the retrievability
// the cell had when reviewed (0 for the first review), then after the review its stability
// (days), difficulty (1..10) and interval (days).
'use strict';
const fs = require('fs');
const { fsrs, createEmptyCard, Rating, FSRSVersion } = require('ts-fsrs');

const G = Rating.Good;
const A = Rating.Again;

// [day, grade] pairs, days in increasing order (several reviews a day allowed).
const sequences = {
  // right once a day for a week, then missed twice the same day, then right six days later
  week_then_missed: [[0, G], [1, G], [2, G], [3, G], [4, G], [5, G], [6, G], [7, A], [7, A], [13, G]],
  // missed at first, twice the same day, then right the same day and the day after
  missed_first: [[0, A], [0, A], [0, G], [1, G], [3, G], [10, G]],
  // right every day for thirty days
  daily_thirty: Array.from({ length: 30 }, (_, d) => [d, G]),
  // right five times in the same day (the short-term rule, growth held at 1 or more)
  same_day_five: [[0, G], [0, G], [0, G], [0, G], [0, G], [1, A], [1, G]],
  // missed every day: the difficulty reaches its ceiling
  missed_daily: Array.from({ length: 12 }, (_, d) => [d, A]),
  // a long pause, then missed, then right
  long_pause: [[0, G], [2, G], [9, G], [400, A], [400, G], [401, G], [420, A]],
  // right late (after twice the interval), then early (the day after)
  late_and_early: [[0, G], [5, G], [6, G], [7, A], [30, G], [31, G]],
};

// Right at each due date: stability grows towards the ceiling of the interval.
{
  const reviews = [];
  let day = 0;
  for (let i = 0; i < 18; ++i) reviews.push([day, G]);
  sequences.right_when_due = reviews; // filled below with the intervals
}

const f = fsrs({ request_retention: 0.9, enable_fuzz: false, enable_short_term: true });
const noon = (day) => new Date(Date.UTC(2024, 0, 1, 12) + day * 86400000);

const lines = ['sequence,day,grade,retrievability,stability,difficulty,interval'];
for (const [name, reviews] of Object.entries(sequences)) {
  let card = createEmptyCard(noon(0));
  let nextDay = 0;
  for (let i = 0; i < reviews.length; ++i) {
    const [listedDay, grade] = reviews[i];
    const day = name === 'right_when_due' ? nextDay : listedDay;
    const now = noon(day);
    const r = f.get_retrievability(card, now, false);
    const elapsed = card.last_review ? Math.round((now - card.last_review) / 86400000) : 0;
    card = f.next(card, now, grade).card;
    const interval = f.next_interval(card.stability, elapsed);
    nextDay = day + interval;
    lines.push([name, day, grade, r, card.stability, card.difficulty, interval].join(','));
  }
}
fs.writeFileSync('fsrs-reference.csv', '# ' + FSRSVersion + '\n' + lines.join('\n') + '\n');

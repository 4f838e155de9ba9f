#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page lists exactly the options of --help: the page is made from --help at build
# time, and this catches an option that help2man did not read as one, or a stale page.
set -euo pipefail
program=$1
page=$2
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

# The option words of a line ("-h, --help", "--midi-port NOM", "--color[=QUAND]").
option_words() { tr ',=[ ' '\n\n\n\n' | grep -x -- '--\?[A-Za-z0-9][A-Za-z0-9-]*' | sort -u; }

# An option line of --help starts with at most 8 blanks and a dash (deeper lines go on with a
# description); its options stand before the first run of two blanks.
help_options=$("$program" --help | grep -E '^ {1,8}-' | sed 's/^ *//; s/  .*//' | option_words)
# In the page's OPTIONS section each option is the tag line after .TP ("\fB\-\-midi\-port\fR NOM").
page_options=$(gzip -dc "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | sed -n '/^\.TP/{n;p}' \
               | sed 's/\\f[BIRP]//g; s/\\[,/]//g; s/\\-/-/g' | option_words)

[ -n "$help_options" ] || fail "no option found in --help"
[ "$help_options" = "$page_options" ] || fail "options differ: --help has
$help_options
the page has
$page_options"
echo "manual page options: ok ($(wc -l <<<"$help_options") options)"

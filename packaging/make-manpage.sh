#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the manual page accords(1), gzipped, from the program's own --help and --version
# (help2man) and the include file for what --help does not say. The page is dated by the
# changelog's latest entry, so that the same sources make the same page.
#   make-manpage.sh PROGRAM INCLUDE CHANGELOG OUTPUT.gz
# help2man runs "make-manpage.sh --run PROGRAM --help" in place of the program: the option
# list of --help has no heading, so one is put before its first option for help2man to make
# the OPTIONS section of it.
set -eu

if [ "$1" = --run ]; then
  program=$2
  shift 2
  if [ "$1" = --help ]; then
    "$program" --help | awk '!named && /^ +-/ { print "Options :"; named = 1 } { print }'
  else
    exec "$program" "$@"
  fi
  exit 0
fi

program=$1 include=$2 changelog=$3 output=$4
page=${output%.gz}
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
help2man --no-info --no-discard-stderr --locale=fr_FR.UTF-8 --section=1 \
  --include="$include" --output="$page" "$0 --run $program"
gzip -9nf "$page"

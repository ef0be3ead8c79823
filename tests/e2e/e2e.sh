#!/usr/bin/env bash
# End to end: starts the real program (or the lab program) under Wine as a user would,
# shows each page, waits until it is on show and painted, takes a screenshot of each, and
# closes it through its question.
# usage: e2e.sh PROGRAM.exe PROBE.exe ARTIFACTS-DIR NAME
set -uo pipefail
program=$1 probe=$2 artifacts=$3 name=$4
mkdir -p "$artifacts"
wine "$program" >"$artifacts/$name.log" 2>&1 &
pid=$!
fail() { echo "FAILED: $*"; kill $pid 2>/dev/null; exit 1; }

title=$(wine "$probe" title | tr -d '\r') || fail "$title"
echo "title: $title"
case "$title" in "Zorbel - "?*) ;; *) fail "title '$title'" ;; esac

# command id : page control id : page
pages=(32796:2051:information 32777:2052:shares 32773:2053:users 32774:2054:services 32797:4:processes)
for entry in "${pages[@]}"; do
  IFS=: read -r command control page <<<"$entry"
  wine "$probe" command "$command" || fail "page $page"
  wine "$probe" page "$control" || fail "page $page"
  kill -0 $pid 2>/dev/null || fail "the program ended on page $page"
  import -window root "$artifacts/$name-$page.png" 2>/dev/null || true
done
wine "$probe" close-no || fail "close answered No"
kill -0 $pid 2>/dev/null || fail "ended although close was answered No"
wine "$probe" close-yes || fail "close answered Yes"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && fail "the process did not end"
echo "end to end: $name passed"

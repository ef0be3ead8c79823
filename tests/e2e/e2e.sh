#!/usr/bin/env bash
# End to end: starts the real program (or the lab program) under Wine as a user would,
# shows each page, takes a screenshot of each, and closes it through its question.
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

pages=(32796:information 32777:shares 32773:users 32774:services 32797:processes)
for entry in "${pages[@]}"; do
  wine "$probe" command "${entry%%:*}" || fail "page ${entry#*:}"
  sleep 1
  kill -0 $pid 2>/dev/null || fail "the program ended on page ${entry#*:}"
  import -window root "$artifacts/$name-${entry#*:}.png" 2>/dev/null || true
done
# Connect to Computer: the local computer by localhost and by its name, and a computer that
# does not exist, which only brings a message.
computer=${title#Zorbel - }
for target in localhost "$computer"; do
  out=$(wine "$probe" connect "$target" | tr -d '\r') || fail "connect $target: $out"
  echo "connect $target: $out"
  [ "$out" = "title: $title" ] || fail "connect $target: '$out'"
done
out=$(wine "$probe" connect no-such-computer.invalid | tr -d '\r') || fail "connect to nowhere: $out"
echo "connect no-such-computer.invalid: $out"
case "$out" in "message: no-such-computer.invalid does not answer: "*"title: $title") ;; *) fail "connect to nowhere: '$out'" ;; esac
import -window root "$artifacts/$name-connect.png" 2>/dev/null || true
wine "$probe" close-no || fail "close answered No"
kill -0 $pid 2>/dev/null || fail "ended although close was answered No"
wine "$probe" close-yes || fail "close answered Yes"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && fail "the process did not end"
echo "end to end: $name passed"

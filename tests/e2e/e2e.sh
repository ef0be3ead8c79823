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
# The real program on the local Wine machine: its processes listed, notepad.exe spawned through
# the dialog and killed, and a process that already ended killed again.
spawn_notepad() {
  out=$(wine "$probe" spawn notepad.exe | tr -d '\r') || fail "spawn: $out"
  echo "$out"
  id=$(echo "$out" | sed -n 's/^selected: notepad\.exe| *\([0-9][0-9]*\)$/\1/p')
  [ -n "$id" ] || fail "the spawned notepad.exe is not the selected row"
}
if [ "$name" = zorbel ]; then
  # What Wine refuses is said in the page: its shares over the empty list, and the Information
  # page's Logged on Users and Drives each with a line that says why.
  wine "$probe" command 32777 && wine "$probe" page 2052 || fail "the Shares page"
  said=$(wine "$probe" says 2052 "" | tr -d '\r') || fail "the Shares page: $said"
  echo "shares: $said"
  [ -n "$said" ] || fail "the Shares page says nothing of its empty list"
  wine "$probe" command 32796 && wine "$probe" page 2051 || fail "the Information page"
  nodes=$(wine "$probe" nodes 2051 | tr -d '\r') || fail "$nodes"
  echo "$nodes"
  for section in "Logged on Users" Drives; do
    echo "$nodes" | grep -A1 "$section" | grep -q "Not available: " || fail "$section without its reason"
  done
  # Wine does not browse the network: the tree's refresh (F5) says why in the status bar.
  wine "$probe" command 32772 || fail "the tree's refresh"
  said=$(wine "$probe" status "The network: " | tr -d '\r') || fail "the tree's refresh: $said"
  echo "tree: $said"
  rows=$(wine "$probe" processes | tr -d '\r') || fail "$rows"
  echo "$rows" | grep -q '^zorbel\.exe|' || fail "zorbel.exe is not listed: $rows"
  spawn_notepad
  import -window root "$artifacts/$name-spawned.png" 2>/dev/null || true
  out=$(wine "$probe" kill "$id" | tr -d '\r') || fail "kill: $out"
  echo "$out"
  echo "$out" | grep -q "^asked: Do you want to end process notepad.exe ($id) on " || fail "the question"
  echo "$out" | grep -q '^message:' && fail "the kill failed"
  gone=
  for _ in $(seq 1 20); do
    wine "$probe" processes | tr -d '\r' | grep -q "^notepad\.exe| *$id\$" || { gone=1; break; }
    sleep 0.3
    wine "$probe" command 32798 || fail "refresh"
  done
  [ -n "$gone" ] || fail "notepad.exe ($id) is still listed"
  spawn_notepad
  wine "$probe" end "$id" || fail "end $id"
  out=$(wine "$probe" kill "$id" | tr -d '\r')
  echo "$out"
  echo "$out" | grep -q "^message: Process notepad.exe ($id) on .* has already ended\.$" || fail "no message for an ended process"
fi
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
if [ "$name" = zorbel-lab ]; then
  # A computer the tree does not list, by its IPv6 address: the title shows it as typed, and the
  # page on show lists its processes.
  out=$(wine "$probe" connect fe80::60 | tr -d '\r') || fail "connect fe80::60: $out"
  echo "connect fe80::60: $out"
  [ "$out" = "title: Zorbel - fe80::60" ] || fail "connect fe80::60: '$out'"
  rows=$(wine "$probe" processes | tr -d '\r') || fail "$rows"
  [ "$(echo "$rows" | wc -l)" -gt 5 ] || fail "the processes of fe80::60: $rows"
fi
import -window root "$artifacts/$name-connect.png" 2>/dev/null || true
wine "$probe" close-no || fail "close answered No"
kill -0 $pid 2>/dev/null || fail "ended although close was answered No"
wine "$probe" close-yes || fail "close answered Yes"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && fail "the process did not end"
echo "end to end: $name passed"

#!/usr/bin/env bash
# End to end with real key presses and mouse clicks (xdotool on the X display): the focus at
# start and the F6 round, tab clicks after the arrow keys, view-style changes drawn at once,
# the selection kept by a refresh, the context-menu key, Esc in a service sheet's description,
# dialogs over the main window, Alt+Enter on a share (a sheet that keeps the main window from
# the mouse), a slow machine and one that never answers in the lab, the status bar after the
# window grew, and the first window's size. A screenshot of each state goes to the artifacts.
# usage: keys.sh PROGRAM.exe PROBE.exe ARTIFACTS-DIR NAME
set -uo pipefail
program=$1 probe=$2 artifacts=$3 name=$4
mkdir -p "$artifacts"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
wine "$program" >"$artifacts/$name-keys.log" 2>&1 &
pid=$!
fail() { echo "FAILED: $*"; kill $pid 2>/dev/null; exit 1; }
# A probe that ends without saying why has its exit status said.
probe() {
  wine "$probe" "$@" | tr -d '\r'
  local status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || echo "probe $1 ended with $status" >&2
  return "$status"
}
shot() { sleep 0.3; import -window root "$artifacts/$name-$1.png" 2>/dev/null || true; }
key() { xdotool key --delay 120 "$@"; sleep 0.3; }
expect_focus() {
  local got; got=$(probe focus) || fail "focus"
  [ "$got" = "$1" ] || fail "after $2 the focus is on '$got', not '$1'"
  echo "$2: $got"
}
idle() { probe command 0 >/dev/null || fail "no answer"; }

probe title >/dev/null || fail "no main window"
# The X pointer over the desktop, so that the keys go to it.
xdotool mousemove 600 500
idle
out=$(probe placement) || fail "first window: $out"
echo "$out"
shot first-window

expect_focus "SysTreeView32 2051" "start"
key F6;       expect_focus "SysTreeView32 59648" "F6"
key F6;       expect_focus "ComboBox 1005" "F6 F6"
key F6;       expect_focus "SysTreeView32 2051" "F6 F6 F6"
key shift+F6; expect_focus "ComboBox 1005" "Shift+F6"
key Tab;      expect_focus "SysTreeView32 59648" "Tab in the page selector"
key shift+F6; expect_focus "SysTreeView32 2051" "Shift+F6 from the tree"
key Tab;      expect_focus "SysTabControl32 2000" "Tab in the page"
shot keyboard-focus

# Tab clicks after the arrow keys.
key Right Right
probe page 2053 || fail "the arrow keys did not show the Users page"
for entry in 0:2051 3:2054 1:2052 3:2054; do
  IFS=: read -r tab control <<<"$entry"
  point=$(probe tab "$tab") || fail "tab $tab"
  xdotool mousemove $point click 1
  probe page "$control" || fail "a click on tab $tab after the arrow keys did not show its page"
done
echo "tab clicks after the arrow keys: each showed its page"
shot tab-click

# View styles from the View menu, each drawn at once (Details, List, Large Icons).
for letter in d t l d; do
  key alt+v "$letter"
  out=$(probe drawn 2054) || fail "view style $letter: $out"
done
echo "view styles: $out"
shot view-details

# The selection kept by a refresh: the last row, then Ctrl+F5.
key Tab; expect_focus "SysListView32 2054" "Tab to the Services page"
key End
before=$(probe selected 2054) || fail "no row selected"
key ctrl+F5
after=$(probe selected 2054) || fail "no row selected after the refresh"
[ "$before" = "$after" ] || fail "the refresh selected '$after', not '$before'"
echo "refresh kept the selection: $after"
shot selection-kept

# The context-menu key: the row's menu at the selected row.
key Menu
out=$(probe popup) || fail "no menu from the context-menu key"
echo "context menu at: $out"
shot context-menu
key Escape
key shift+F10
probe popup >/dev/null || fail "no menu from Shift+F10"
key Escape

# The selected service's sheet from Enter: Esc in the description's multi-line edit closes the
# whole sheet.
key Return
probe dialog "Service - " >/dev/null || fail "no service sheet from Enter"
key alt+e
expect_focus "Edit 1312" "Alt+E in the service sheet"
key x
key Escape
probe gone "Service - " || fail "Esc in the description left the sheet open"
echo "Esc in the description: the sheet closed"
expect_focus "SysListView32 2054" "the sheet closed"

# Dialogs over the middle of the main window.
key alt+h a
out=$(probe centred "About Zorbel") || fail "About: $out"
echo "$out"
shot about-centred
key Escape
key ctrl+k
out=$(probe centred "Connect to Computer") || fail "Connect: $out"
echo "$out"
key Escape

# Alt+Enter on a share row: its property sheet (the lab's machine has shares; Wine's has none).
if [ "$name" = zorbel-lab ]; then
  point=$(probe tab 1) || fail "tab 1"
  xdotool mousemove $point click 1
  probe page 2052 || fail "Shares page"
  key Tab Home
  key alt+Return
  out=$(probe centred -) || fail "no share sheet from Alt+Enter: $out"
  echo "Alt+Enter: $out"
  shot share-sheet
  # While the sheet is open the main window takes no click: the focus stays in the sheet.
  point=$(probe point SysTreeView32 59648) || fail "no network tree"
  xdotool mousemove $point click 1
  sleep 0.3
  got=$(probe focus) || fail "focus"
  case "$got" in SysTreeView32*) fail "a click on the network tree took the focus from the share sheet";; esac
  echo "a click on the tree while the share sheet is open: the focus stays on $got"
  key Escape
fi

# Connect As by keys, in the lab: Connect to Computer with "Connect as another user" checked
# (Alt+A), then the account of the workgroup server, which the title then shows.
if [ "$name" = zorbel-lab ]; then
  key ctrl+k
  probe centred "Connect to Computer" >/dev/null || fail "no Connect to Computer"
  xdotool type --delay 60 WKSRV
  key alt+a Return
  out=$(probe centred "Connect As") || fail "no Connect As after Connect to Computer: $out"
  echo "Connect As: $out"
  xdotool type --delay 60 'WKSRV\Administrator'
  key Tab
  xdotool type --delay 60 'Lab-Passw0rd'
  shot connect-as
  key Return
  title=$(probe title) || fail "title"
  [ "$title" = 'Zorbel - WKSRV (as WKSRV\Administrator)' ] || fail "the title after Connect As: $title"
  echo "title after Connect As: $title"
  shot connect-as-title
fi

# A slow machine, in the lab: SLOWSRV, chosen in the network tree by keys, takes 2 s a call.
# While it loads the window answers every probe, takes a page switch and moves, and the status
# bar says what is read; Esc stops waiting.
# DEADSRV never answers: its next page says so over the empty list.
tree_focus() {
  for _ in 1 2 3 4; do
    [ "$(probe focus)" = "SysTreeView32 59648" ] && return 0
    key F6
  done
  fail "F6 does not reach the network tree"
}
wait_title() {
  for _ in $(seq 1 100); do [ "$(probe title)" = "$1" ] && return 0; sleep 0.1; done
  fail "the title is '$(probe title)', not '$1'"
}
answers() {
  local out; out=$(probe answers "$1") || fail "$2: $out"
  echo "$2: $out"
}
if [ "$name" = zorbel-lab ]; then
  tree_focus
  xdotool type --delay 60 FIELD
  key Right
  xdotool type --delay 60 SLOWSRV
  wait_title "Zorbel - SLOWSRV"
  out=$(probe status "of SLOWSRV") || fail "no progress in the status bar: $out"
  echo "status bar while SLOWSRV loads: $out"
  answers 1 "while SLOWSRV's Shares page loads"
  shot slow-progress
  point=$(probe tab 3) || fail "tab 3"
  xdotool mousemove $point click 1
  probe page 2054 || fail "the Services page did not show while SLOWSRV loads"
  answers 1 "after a page switch while SLOWSRV loads"
  key alt+space m Left Left Left Left Up Up Return
  answers 1 "after moving the window while SLOWSRV loads"
  key Escape
  out=$(probe status "stopped") || fail "Esc did not stop the load: $out"
  echo "status bar after Esc: $out"
  answers 1 "after Esc while SLOWSRV loads"
  shot slow-stopped
  tree_focus
  xdotool type --delay 60 DEADSRV
  wait_title "Zorbel - DEADSRV"
  answers 1 "while DEADSRV's Information waits"
  point=$(probe tab 1) || fail "tab 1"
  xdotool mousemove $point click 1
  probe page 2052 || fail "the Shares page did not show for DEADSRV"
  out=$(probe says 2052 "DEADSRV does not answer: ") || fail "the Shares page does not say that DEADSRV does not answer: $out"
  echo "the Shares page of DEADSRV: $out"
  shot dead-machine
fi

# The status bar after the window grew: maximized from the system menu, then made larger by
# keyboard sizing after a restore.
key alt+space x
out=$(probe drawn 59393) || fail "status bar after maximizing: $out"
echo "status bar after maximizing: $out"
shot status-bar-maximized
key alt+space r
key alt+space s Right Right Right Right Down Down Down Down Return
out=$(probe drawn 59393) || fail "status bar after sizing: $out"
echo "status bar after sizing: $out"
shot status-bar-sized

probe close-yes >/dev/null || fail "close"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && fail "the process did not end"
echo "keys end to end: $name passed"

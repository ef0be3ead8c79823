#!/usr/bin/env bash
# End to end in the lab: TWINS, whose shares, accounts, services and processes stand beside
# their look-alikes ("public" and "Ｐublic", "bob" and "ｂob", "Spooler" and "Ｓpooler"), and
# lager.straße.example, reached by a DNS name with "ß". Each page lists the names exactly as
# the machine holds them (read back from the controls as wide text); a screenshot of each.
# usage: e2e_names.sh zorbel-lab.exe PROBE.exe ARTIFACTS-DIR
set -uo pipefail
program=$1 probe=$2 artifacts=$3
mkdir -p "$artifacts"
wine "$program" >"$artifacts/e2e-names.log" 2>&1 &
pid=$!
fail() { echo "FAILED: $*"; kill $pid 2>/dev/null; exit 1; }
# A probe that ends without saying why has its exit status said.
p() {
  wine "$probe" "$@" | tr -d '\r'
  local status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || echo "probe $1 ended with $status" >&2
  return "$status"
}
shot() { sleep 0.3; import -window root "$artifacts/names-$1.png" 2>/dev/null || true; }
expect() {  # what, expected lines, actual lines
  [ "$2" = "$3" ] || fail "$1: expected
$2
got
$3"
  echo "$1: as the machine holds them"
}

p title >/dev/null || fail "no main window"
out=$(p connect TWINS) || fail "connect TWINS: $out"
[ "$out" = "title: Zorbel - TWINS" ] || fail "connect TWINS: '$out'"
p command 32783 || fail "details view"

p command 32777 && p page 2052 || fail "the Shares page"
expect shares "public
Ｐublic
Ελλάδα
共享" "$(p rows 2052)"
shot shares

p command 32773 && p page 2053 || fail "the Users page"
expect users "Users
  Administrators
    TWINS\\Administrator
    TWINS\\Łukasz
  Local Accounts
    bob
    ｂob
    Lukasz
    Łukasz
  Users
    TWINS\\bob
    TWINS\\Łukasz
  Ελλάδα
    TWINS\\ｂob
    TWINS\\Lukasz" "$(p nodes 2053)"
shot users

p command 32774 && p page 2054 || fail "the Services page"
expect services "Dienst-Uberwachung
Dienst-Überwachung
Spooler
Ｓpooler
服务" "$(p rows 2054)"
shot services

p command 32797 && p page 4 || fail "the Processes page"
expect processes "explorer.exe
ｅxplorer.exe
System.exe
服务.exe" "$(p rows 4)"
shot processes

out=$(p connect "lager.straße.example") || fail "connect lager.straße.example: $out"
[ "$out" = "title: Zorbel - lager.straße.example" ] || fail "connect lager.straße.example: '$out'"
p command 32777 && p page 2052 || fail "the Shares page of lager.straße.example"
shot dns-name

p close-yes || fail "close"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
echo "end to end: names passed"

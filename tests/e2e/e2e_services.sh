#!/usr/bin/env bash
# End to end on the local Wine machine: installs a service through Install Service, finds it
# listed and selected, opens its properties (a picture of every page), makes it Disabled with a
# new description, checks from outside that the machine reports both, then removes it with
# "&Remove Service" and checks that the machine no longer knows it.
# usage: e2e_services.sh zorbel.exe PROBE.exe ARTIFACTS-DIR
set -uo pipefail
program=$1 probe=$2 artifacts=$3
mkdir -p "$artifacts"
name="ZorbelE2E$$"
wine "$program" >"$artifacts/e2e-services.log" 2>&1 &
pid=$!
cleanup() { wine sc delete "$name" >/dev/null 2>&1; kill $pid 2>/dev/null; }
fail() { echo "FAILED: $*"; cleanup; exit 1; }
# A probe that ends without saying why has its exit status said.
p() {
  wine "$probe" "$@" | tr -d '\r'
  local status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || echo "probe $1 ended with $status" >&2
  return "$status"
}
shot() { import -window root "$artifacts/e2e-$1.png" 2>/dev/null || true; }

p title >/dev/null || fail "no main window"
p command 32774 && p page 2054 || fail "the Services page"

# Install Service (32820): name, display name, path, description; OK.
p command 32820 || fail "install command"
p dialog "Install Service on " || fail "no Install Service dialog"
p set "Install Service on " 1310 "$name" || fail "name"
p set "Install Service on " 1311 "Zorbel end-to-end" || fail "display name"
p set "Install Service on " 1313 'C:\windows\system32\notepad.exe' || fail "path"
p set "Install Service on " 1312 "Installed by the end-to-end test" || fail "description"
shot install-service
p click "Install Service on " 1 || fail "OK"
p gone "Install Service on " || fail "the dialog did not close"
selected=$(p selected) || fail "no selected row after the install"
echo "selected: $selected"
[ "$selected" = "$name | Stopped" ] || fail "selected '$selected'"
config=$(p config "$name") || fail "not installed: $config"
echo "installed: $config"
[ "$config" = "start=3 description=Installed by the end-to-end test" ] || fail "installed as '$config'"

# Its properties (32831): every page on show, then Disabled and a new description; OK.
p command 32831 || fail "properties command"
p dialog "Service - $name" || fail "no property sheet"
for page in 1:logon 2:dependencies 3:recovery 0:general; do
  p sheet-page "Service - " "${page%%:*}" || fail "page ${page#*:}"
  sleep 0.3
  shot "sheet-${page#*:}"
done
p choose "Service - " 1314 "Disabled" || fail "start type"
p set "Service - " 1312 "Changed by the end-to-end test" || fail "description"
p sheet-ok "Service - " || fail "sheet OK"
p gone "Service - " || fail "the sheet did not close"
config=$(p config "$name") || fail "gone after the change: $config"
echo "changed: $config"
[ "$config" = "start=4 description=Changed by the end-to-end test" ] || fail "changed to '$config'"
selected=$(p selected) || fail "no selected row after the change"
[ "${selected%% |*}" = "$name" ] || fail "selected '$selected' after the change"

# Remove Service (32816), answered Yes.
p command 32816 &
command=$!
p answer "Are you sure you want to remove service $name on " 6 || fail "no question"
p answer "Service is removed successfully" 1 || fail "not removed"
wait $command
if p config "$name" >/dev/null; then fail "the machine still has the service"; fi
echo "removed"

p close-yes || fail "close"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
echo "end to end: services passed"

#!/usr/bin/env bash
# Runs one test entry on a machine of its own, so that entries can run side by side: its own
# virtual display (an X server that picks a free display number itself) and its own Wine
# prefix, whose registry is a fresh copy of the project's prepared prefix and whose C: drive
# is that prefix's. Its own prefix means its own wineserver, and with it its own desktop, focus
# and active window: no entry's windows, keys or clicks reach another's.
# usage: isolated.sh WORK-DIR [--dpi N] COMMAND [ARGUMENT...]
#   --dpi N  the prefix's screen resolution (LogPixels), read by each program at its start
set -uo pipefail
work=$1
shift
dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=$2
  shift 2
fi

# The project's prefix, prepared once whoever comes first (entries start at the same moment).
env=$(cd "$(dirname "${BASH_SOURCE[0]}")/../scripts" && pwd)/wine-env.sh
source "$env"
base=$WINEPREFIX
mkdir -p "$(dirname "$base")" "$work"
flock "$base.lock" bash -c 'source "$0" && prepare_wine_prefix' "$env" || exit 1

# The prefix's folder stays from run to run, emptied: Wine finds a prefix's wineserver by the
# folder's inode, which a folder made afresh could share with another entry's just removed.
prefix=$work/prefix
mkdir -p "$prefix"
WINEPREFIX=$prefix wineserver -k 2>/dev/null
WINEPREFIX=$prefix wineserver -w 2>/dev/null
find "$prefix" -mindepth 1 -delete
cp -a "$base/system.reg" "$base/user.reg" "$base/userdef.reg" "$base/.update-timestamp" "$base/dosdevices" "$prefix/" || exit 1
ln -s "$base/drive_c" "$prefix/drive_c"
export WINEPREFIX=$prefix

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 143' TERM INT
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "the X server did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "the X server gave no display"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
fi
"$@"
status=$?
exit $status

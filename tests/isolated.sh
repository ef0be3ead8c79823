#!/usr/bin/env bash
# Runs one test entry on a machine of its own, so that entries can run side by side: its own
# virtual display (an X server that picks a free display number itself) and its own Wine
# prefix, whose registry is a fresh copy of the project's prepared prefix and whose C: drive
# is that prefix's. Its own prefix means its own wineserver, and with it its own desktop, focus
# and active window: no entry's windows, keys or clicks reach another's.
# usage: isolated.sh WORK-DIR [--dpi N] COMMAND [ARGUMENT...]
#   --dpi N  the screen's resolution (LogPixels), read by each program at its start; the screen
#            and the Wine desktop grow with it from 1024 x 720 at 96 DPI, so that they hold as
#            much as they do there, as a screen of the same size with more pixels would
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

width=1024 height=720
if [ -n "$dpi" ]; then
  width=$((1024 * dpi / 96)) height=$((720 * dpi / 96))
fi
: >"$work/display"
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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

# The desktop takes its size when the first program starts: the machine starts afresh after.
if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${width}x${height}" /f >/dev/null 2>&1 || exit 1
  wineserver -k
  wineserver -w
fi
# The machine's server runs before the first program: programs that start side by side (the
# end-to-end runs start the program and at once their probe) would each start one of their own.
wineserver -p || exit 1
"$@"
status=$?
exit $status

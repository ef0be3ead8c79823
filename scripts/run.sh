#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorbel under Wine on this computer.
# "scripts/run.sh lab" starts the lab program over a simulated network instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset mingw >/dev/null
cmake --build build/mingw -j "$(nproc)" --target zorbel zorbel-lab
source scripts/wine-env.sh
prepare_wine_prefix
program=build/mingw/zorbel.exe
[ "${1:-}" = lab ] && program=build/mingw/zorbel-lab.exe
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$program"
fi
echo "No display: starting Zorbel on a virtual X display (xvfb-run)."
exec xvfb-run -a -s "-screen 0 1024x720x24" wine "$program"

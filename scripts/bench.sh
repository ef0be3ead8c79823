#!/usr/bin/env bash
# Installs what is missing, builds, and prints the benchmark table (several minutes).
# An argument (lists, window, tree, pages, start) runs that part alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset mingw >/dev/null
cmake --build build/mingw -j "$(nproc)" --target zorbel zorbel_bench
source scripts/wine-env.sh
prepare_wine_prefix
# winepath starts a Wine session without a display: let it end before the benchmark's own.
program="$(winepath -w build/mingw/zorbel.exe)"
wineserver -w
xvfb-run -a -s "-screen 0 1024x720x24" wine build/mingw/zorbel_bench.exe "$program" "$@"

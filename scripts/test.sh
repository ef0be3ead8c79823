#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Windows tests under Wine, each on
# a virtual display of its own, the native parser tests with sanitizers, and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
status=0
# The includes point down the layers (the build checks it too where it finds Python).
python3 tools/check_layers.py || status=1

cmake --preset mingw >/dev/null
cmake --build build/mingw -j "$jobs"

source scripts/wine-env.sh
prepare_wine_prefix
# Each Windows entry runs on a display and a Wine machine of its own, so side by side.
ctest --test-dir build/mingw --output-on-failure -j "$jobs" || status=1
wineserver -k 2>/dev/null || true

cmake -S native -B build/native -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j "$jobs"
# Entries without a timeout of their own get one that fits a 2-core machine.
ctest --test-dir build/native --output-on-failure --timeout 120 || status=1
exit $status

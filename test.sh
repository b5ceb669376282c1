#!/usr/bin/env bash
# Installs what is missing, builds Plotvane with its tests and runs them.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
plv_install_deps

BUILD=${PLV_TEST_BUILD:-build/test}
JOBS=$(nproc)
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Line tables only: full debug information would take gigabytes of disk on CI.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=${PLV_DEBUG_FLAGS:--g1}" -DPLV_BUILD_TESTS=ON -DPLV_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" "$@"

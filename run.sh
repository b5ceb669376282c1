#!/usr/bin/env bash
# Installs what is missing, builds Plotvane in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
plv_install_deps

BUILD=build/release
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target plotvane
exec "$BUILD/bin/plotvane" "$@"

#!/usr/bin/env bash
# Compiles every source of the program and the local service on its own, the
# way ./run.sh builds them (Release, no batches, the shared precompiled header),
# but stops after checking: a unit that leans on an include of a neighbour in
# its batch fails here, although the batched test build passes.
#
# Checking without code generation costs a fraction of a second build; the
# test build already proves the code links and works.
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/deps.sh

BUILD=${PLV_UNITS_BUILD:-build/units}
JOBS=${PLV_JOBS:-$(nproc)}
# shellcheck disable=SC2046
cmake -S . -B "$BUILD" -G Ninja $(plv_compiler_args) -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=OFF \
  -DPLV_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# The units need the generated meta-object code. The generators are run
# directly: their build targets would first build every library the target
# links.
find "$BUILD/CMakeFiles" -path '*_autogen.dir/AutogenInfo.json' -print0 |
  xargs -0 -P "$JOBS" -I{} cmake -E cmake_autogen {} Release

# The precompiled header the units read, then each unit with its own command.
cmake --build "$BUILD" -j "$JOBS" --target plv_pch plv_pch_widgets
python3 tools/check_units.py "$BUILD" "$JOBS"

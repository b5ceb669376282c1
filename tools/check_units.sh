#!/usr/bin/env bash
# Compiles every source of the program, the local service and the tests on its
# own, the way ./run.sh builds the program (Release, no batches, the shared
# precompiled headers), but stops after checking: a unit that leans on an
# include of a neighbour in its batch fails here, although the batched test
# build passes. Folders given narrow the check (tools/check_units.sh tests/app).
#
# Checking without code generation costs a fraction of a second build; the
# test build already proves the code links and works. Units whose texts begin
# with the same headers read those precompiled once (see check_units.py),
# which still shows a unit that uses a header it does not include; the
# self-test proves it on a unit made to lean on its neighbours.
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/deps.sh

BUILD=${PLV_UNITS_BUILD:-build/units}
JOBS=${PLV_JOBS:-$(nproc)}
# shellcheck disable=SC2046
cmake -S . -B "$BUILD" -G Ninja $(plv_compiler_args) -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=ON \
  -DPLV_BUILD_BENCH=OFF -DPLV_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# The units need the generated meta-object code. The generators are run
# directly: their build targets would first build every library the target
# links.
# Targets of subfolders (the program, the tests) keep theirs in their own
# folders.
find "$BUILD" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' -print0 |
  xargs -0 -P "$JOBS" -I{} cmake -E cmake_autogen {} Release

# The precompiled headers the units read (the tests' one comes with the
# small test library), then each unit with its own command.
cmake --build "$BUILD" -j "$JOBS" --target plv_pch plv_pch_widgets plv_testmain
python3 tools/check_units.py --self-test
python3 tools/check_units.py "$BUILD" "$JOBS" "$@"

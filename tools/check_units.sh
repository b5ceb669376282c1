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

BUILD=${PLV_UNITS_BUILD:-build/units}
JOBS=${PLV_JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLV_BUILD_TESTS=OFF \
  -DPLV_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# The units need the generated meta-object code. The generators are run
# directly: their build targets would first build every library the target
# links.
find "$BUILD/CMakeFiles" -path '*_autogen.dir/AutogenInfo.json' -print0 |
  xargs -0 -P "$JOBS" -I{} cmake -E cmake_autogen {} Release

# Checking only asks whether each source compiles with what it includes, so
# clang does it where it is installed (tools/deps.sh installs it): its
# precompiled header is read lazily, where gcc maps all 150 MB of its own into
# each of some 700 processes, and the check takes well under half the CPU
# time. Both read the same headers through the same precompiled list, so a
# missing include fails either way; the batched gcc build proves that gcc
# accepts the code.
CHECKER=${PLV_CHECKER:-clang}
if [ "$CHECKER" = clang ] && ! command -v clang++ >/dev/null 2>&1; then
  CHECKER=gcc
fi
if [ "$CHECKER" = gcc ]; then
  cmake --build "$BUILD" -j "$JOBS" --target plv_pch
fi
python3 tools/check_units.py "$BUILD" "$JOBS" "$CHECKER"

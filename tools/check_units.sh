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

# The units need the precompiled header and the generated meta-object code.
# The generators are run directly: their build targets would first build
# every library the target links.
cmake --build "$BUILD" -j "$JOBS" --target plv_pch
find "$BUILD/CMakeFiles" -path '*_autogen.dir/AutogenInfo.json' -print0 |
  xargs -0 -P "$JOBS" -I{} cmake -E cmake_autogen {} Release

python3 - "$BUILD" "$JOBS" <<'EOF'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build, jobs = sys.argv[1], int(sys.argv[2])
root = os.getcwd()
wanted = (os.path.join(root, "src") + os.sep, os.path.join(root, "service") + os.sep)
units = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(wanted):
        continue
    args = shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = args.index("-o")
    del args[out:out + 2]
    units.append((path, entry["directory"], args + ["-fsyntax-only"]))

def check(unit):
    path, directory, args = unit
    done = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return path, done.returncode, done.stderr

failed = 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for path, code, errors in pool.map(check, units):
        if code != 0:
            failed += 1
            print(f"--- {os.path.relpath(path, root)} does not compile on its own:\n{errors}")
print(f"{len(units) - failed} of {len(units)} units compile on their own")
sys.exit(1 if failed else 0)
EOF

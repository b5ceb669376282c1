#!/usr/bin/env python3
"""Checks every source of the program, the local service and the tests on its
own, with the compile commands of a configured build (see check_units.sh).

usage: check_units.py BUILD JOBS [FOLDER...]

Each unit is compiled with its own command and -fsyntax-only, so nothing is
generated; the build's precompiled headers must exist. FOLDERs (relative to
the source root) narrow the check to the units under them."""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

build, jobs = sys.argv[1], int(sys.argv[2])
root = os.getcwd()
wanted = tuple(os.path.join(root, folder.rstrip("/")) + os.sep for folder in (sys.argv[3:] or ["src", "service", "tests"]))


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stderr


def collect():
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
    return units


def check(unit):
    path, directory, args = unit
    code, errors = run(args, directory)
    return path, code, errors


def main():
    units = collect()
    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, code, errors in pool.map(check, units):
            if code != 0:
                failed += 1
                print(f"--- {os.path.relpath(path, root)} does not compile on its own:\n{errors}")
    print(f"{len(units) - failed} of {len(units)} units compile on their own")
    return 1 if failed else 0


sys.exit(main())
